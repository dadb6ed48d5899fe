#pragma once
// The small dialog that sets the bezel gaps between neighbouring monitors in
// millimetres, one a seam, which the real-size whole-desktop frame then
// lays the monitors out with.
#include <QDialog>
#include <vector>

class QDoubleSpinBox;

class BezelDialog : public QDialog {
    Q_OBJECT
public:
    // One row a seam, named by seamNames and showing gapsMm (0 past its end).
    BezelDialog(const std::vector<QString>& seamNames, const std::vector<double>& gapsMm, QWidget* parent = nullptr);

    // The gaps as the rows show them, one a seam.
    std::vector<double> gaps() const;

    // Asks for the current monitors' gaps and keeps them when the dialog is
    // accepted. False when it is cancelled or no monitors touch. Throws
    // picture::Error when the gaps cannot be kept.
    static bool askAndKeep(QWidget* parent);

private:
    std::vector<QDoubleSpinBox*> rows_;
};
