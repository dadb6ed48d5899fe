#pragma once
// An up-down control: two stacked arrow buttons that step a position
// between Min and Max without wrapping. A click that would pass a bound
// changes nothing and is not reported.
#include <QWidget>

class QToolButton;

namespace platform {

class UpDown : public QWidget {
    Q_OBJECT
public:
    enum class Button { Next, Prev };  // the up arrow raises the position, the down arrow lowers it

    explicit UpDown(QWidget* parent = nullptr);

    int Min = 0;
    int Max = 100;
    int Position = 0;

    QToolButton* upArrow() const { return up_; }
    QToolButton* downArrow() const { return down_; }

    // What a click on that arrow does.
    void step(Button button);

signals:
    void Click(UpDown::Button button);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace platform
