/*
 * Builds a fixed-size modal box laid out in absolute pixel positions: a sunken panel holding the
 * icon and bold navy labels, and an OK button that accepts. showEvent centres it on its screen
 * again and focuses OK each time it is shown.
 */
#include "AboutBox.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <string>

#include "platform/Fonts.h"
#include "version.h"

namespace {

// Dark blue, applied as each label's text colour through its palette.
const QColor navy(0x00, 0x00, 0x80);

QFont labelFont(const char* family, int pixelHeight, bool italic)
{
    QFont font(QString::fromUtf8(family));
    font.setPixelSize(pixelHeight);
    // Every label font is bold; only italic varies.
    font.setBold(true);
    font.setItalic(italic);
    return font;
}

QLabel* navyLabel(QWidget* parent, const QString& caption, QRect place, const QFont& font)
{
    auto* label = new QLabel(caption, parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // the text's top at the label's top, as it is laid out
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, navy);
    label->setPalette(palette);
    return label;
}

}  // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(tr("ﾊﾞｰｼﾞｮﾝ情報"));
    // The size is fixed because every child is placed at absolute coordinates that assume it.
    setFixedSize(298, 218);
    QFont formFont(QString::fromUtf8(platform::fontname::msPGothic));
    formFont.setPixelSize(12);
    // The button and any label not given a font of its own inherit this font.
    setFont(formFont);

    auto* panel = new QFrame(this);
    panel->setGeometry(8, 8, 281, 161);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    auto* programIcon = new QLabel(panel);
    programIcon->setGeometry(32, 12, 37, 49);
    programIcon->setAlignment(Qt::AlignCenter);
    programIcon->setPixmap(QPixmap(QStringLiteral(":/icons/pictrim.png")));

    using platform::fontname::msGothic;
    using platform::fontname::msMincho;
    navyLabel(panel, QStringLiteral("Pictrim"), {76, 24, 150, 24}, labelFont(msGothic, 24, false));
    const std::string version = "Version " + std::string(pictrimVersion);  // the project version
    navyLabel(panel, QString::fromStdString(version), {128, 56, 144, 21}, labelFont(msGothic, 21, false));
    // The labels keep their sizes: these texts fit them whole in their fonts.
    navyLabel(panel, QStringLiteral("(C) 2026 Pictrim"), {8, 104, 189, 19}, labelFont(msGothic, 19, true));
    QLabel* comments = navyLabel(panel, tr("開発チーム"), {156, 132, 108, 16}, labelFont(msMincho, 16, true));
    // Word wrap lets a longer translation break at words rather than run past the label.
    comments->setWordWrap(true);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setGeometry(224, 178, 65, 33);
    // As the default button, OK accepts the box on Enter.
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
}

// Centred on the screen, with the OK button focused, every time it opens.
void AboutBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Without a screen, the position is left as it is.
    if (const QScreen* screen = this->screen()) {
        // frameGeometry includes the window frame, so the whole window is centred on the available
        // area, which leaves out panels and taskbars.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    okButton_->setFocus();
}
