#pragma once
// A main window with documents made from pictures whose every pixel is known
// by formula, for the tests of copy, paste, saving and the wallpaper.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "MainWindowFixture.h"
#include "picture/Bitmap.h"
#include "picture/Rect.h"

class TransferFixture : public MainWindowFixture {
public:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        QGuiApplication::clipboard()->clear();
    }

    // The colour of picture pixel (x, y): green counts the rows, so a row
    // of a stretched copy tells which picture row it came from.
    static QRgb patternColour(int x, int y) { return qRgb((x * 7 + y * 3) & 0xFF, y & 0xFF, x & 0xFF); }

    static constexpr QRgb white = qRgb(255, 255, 255);

    // The pattern as a framed copy must hold it: picture pixels under the
    // frame, white where the frame reaches past the picture.
    static auto framedPattern(const picture::Bitmap& picture, const picture::FrameRect& frame)
    {
        return [width = picture.width(), height = picture.height(), frame](int x, int y) {
            int px = frame.Left + x;
            int py = frame.Top + y;
            bool inside = px >= 0 && py >= 0 && px < width && py < height;
            return inside ? patternColour(px, py) : white;
        };
    }

    // A 24-bit picture of the pattern.
    static picture::Bitmap patterned(int32_t width, int32_t height)
    {
        picture::Bitmap picture(width, height, 24);
        for (int32_t y = 0; y < height; ++y) {
            uint8_t* row = picture.row(y);
            for (int32_t x = 0; x < width; ++x) {
                QRgb c = patternColour(x, y);
                row[3 * x] = uint8_t(qBlue(c));
                row[3 * x + 1] = uint8_t(qGreen(c));
                row[3 * x + 2] = uint8_t(qRed(c));
            }
        }
        return picture;
    }

    // A document showing the picture at 100 %, as opening the file leaves it
    // (or, with no file, as pasting does).
    DocumentWindow* showPicture(picture::Bitmap picture,
                                std::optional<QString> file = QStringLiteral("/pictures/test.bmp"))
    {
        DocumentWindow* doc = mainWindow->addDocument(std::move(file));
        mainWindow->showNewPicture(*doc, std::move(picture));
        return doc;
    }

    // Runs a command as its menu item and toolbar button do, whatever their
    // state: an error it raises goes to the (fake) error box.
    void run(Command command) { mainWindow->runCommand(command); }

    // Places the frame and draws it, as a preset of its size and a drag do.
    static void placeFrame(DocumentWindow* doc, const picture::FrameRect& selection)
    {
        const picture::Area size = picture::enclosedArea(selection);
        doc->placePresetFrame(size.width(), size.height());
        doc->moveFrame(selection);
    }

    // Every pixel byte of the picture, row padding left out.
    static std::vector<uint8_t> pixelBytes(const picture::Bitmap& picture)
    {
        std::vector<uint8_t> bytes;
        const size_t rowBytes = (size_t(picture.width()) * picture.bitsPerPixel() + 7) / 8;
        for (int32_t y = 0; y < picture.height(); ++y)
            bytes.insert(bytes.end(), picture.row(y), picture.row(y) + rowBytes);
        return bytes;
    }

    static QImage clipboardImage() { return QGuiApplication::clipboard()->image(); }
    static QString clipboardText() { return QGuiApplication::clipboard()->text(); }
    static void putTextOnClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

    // The first pixel where the image differs from expected(x, y), or "" when none does.
    template <typename Expected>
    static std::string firstDifference(const QImage& image, Expected expected)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                QRgb seen = image.pixel(x, y) | 0xFF000000u;
                QRgb wanted = expected(x, y) | 0xFF000000u;
                if (seen != wanted)
                    return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                           QString::number(seen, 16).toStdString() + ", expected " +
                           QString::number(wanted, 16).toStdString();
            }
        return "";
    }
};
