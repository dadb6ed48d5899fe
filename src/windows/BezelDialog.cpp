/*
 * Builds one millimetre spin box for each seam between touching monitors and reads the values back
 * in the same order. askAndKeep works out the seams of the monitors Qt lists now, fills the rows
 * with the stored gaps, and stores the rows' values only when the user accepts.
 */
#include "BezelDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QScreen>

#include "platform/BezelGaps.h"
#include "platform/Monitors.h"

namespace {

// A monitor as the user knows it: its connector, else its number in the
// Area > 現在の画面 list.
QString monitorName(const std::vector<QScreen*>& screens, size_t index)
{
    const QString name = screens[index]->name();
    // Numbering starts at 1, so the third screen, if it has no name, shows as 3.
    return name.isEmpty() ? QString::number(index + 1) : name;
}

std::vector<QString> seamNamesOfCurrentMonitors()
{
    const QList<QScreen*> listed = QGuiApplication::screens();
    // screens and areas keep Qt's order, so a seam's first and second index into both.
    const std::vector<QScreen*> screens(listed.begin(), listed.end());
    std::vector<picture::ScreenArea> areas;
    for (const QScreen* screen : screens)
        areas.push_back(platform::monitorDeviceArea(*screen));
    std::vector<QString> names;
    for (const picture::Seam& seam : picture::seams(areas))
        names.push_back(QCoreApplication::translate("BezelDialog", "%1 と %2 の間").arg(monitorName(screens, seam.first), monitorName(screens, seam.second)));
    return names;
}

}  // namespace

BezelDialog::BezelDialog(const std::vector<QString>& seamNames, const std::vector<double>& gapsMm, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("ﾍﾞｾﾞﾙの幅"));
    auto* form = new QFormLayout(this);
    for (size_t i = 0; i < seamNames.size(); ++i) {
        auto* row = new QDoubleSpinBox(this);
        row->setRange(0, platform::widestBezelGapMm);
        // Values are held to one decimal place, within zero and widestBezelGapMm.
        row->setDecimals(1);
        row->setSuffix(QStringLiteral(" mm"));
        // Stored gaps beyond the number of seams are ignored, and missing ones show as 0.
        row->setValue(i < gapsMm.size() ? gapsMm[i] : 0);
        form->addRow(seamNames[i], row);
        rows_.push_back(row);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

std::vector<double> BezelDialog::gaps() const
{
    std::vector<double> gaps;
    for (const QDoubleSpinBox* row : rows_)
        gaps.push_back(row->value());
    return gaps;
}

bool BezelDialog::askAndKeep(QWidget* parent)
{
    const std::vector<QString> seams = seamNamesOfCurrentMonitors();
    // With no seams, the dialog is never shown.
    if (seams.empty())
        return false;
    BezelDialog dialog(seams, platform::bezelGaps(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The gaps are kept only after OK, in seam order.
    platform::keepBezelGaps(dialog.gaps());
    return true;
}
