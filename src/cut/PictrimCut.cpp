// pictrim-cut: cuts a wallpaper out of a picture file from the command line,
// with the same frame placement, move step and copies as the windows.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "picture/Bitmap.h"
#include "picture/Error.h"
#include "picture/Frame.h"
#include "picture/FrameGeometry.h"
#include "picture/FramedCopy.h"
#include "picture/LargestFrame.h"
#include "picture/Names.h"
#include "picture/PictureFiles.h"
#include "picture/PictureFormats.h"
#include "picture/Resample.h"
#include "picture/StretchCopy.h"
#include "version.h"

namespace {

// The usage text is joined by usage() from this head, the name rules generated from the format
// table by inputRules and outputRules, and the option list below.
constexpr std::string_view usageHead =
    "Usage: pictrim-cut [--area WxH | --fit WxH] [--move DX,DY] [--convert 4:3-5:4|5:4-4:3]\n"
    "                   [--size WxH] INPUT OUTPUT\n"
    "\n"
    "Reads INPUT, copies a region of it and writes the copy to OUTPUT. The names\n"
    "choose the formats, as in the windows (letters in any case):\n";

constexpr std::string_view usageOptions =
    "\n"
    "  --area WxH       a W x H frame centred on the picture; without it the whole\n"
    "                   picture is copied\n"
    "  --move DX,DY     then move the frame by DX, DY pixels as a left-button drag\n"
    "                   does: a frame lying inside the picture stays inside\n"
    "  --convert 4:3-5:4\n"
    "                   stretch the copy's height by 32/30 (for a 5:4 screen)\n"
    "  --convert 5:4-4:3\n"
    "                   shrink the copy's height by 30/32 (for a 4:3 screen)\n"
    "  --fit WxH        the largest frame of W:H's shape that the picture holds,\n"
    "                   centred, its copy resampled to W x H\n"
    "  --size WxH       resample the copy to W x H (Lanczos-3; 24-bit colour)\n"
    "  --help           show this text\n"
    "  --version        show the version\n"
    "\n"
    "Exit status 0 on success, 1 on any failure (nothing is written then).\n";

// The name rules are told from the format table, filled into lines of at
// most this many columns.
constexpr size_t usageWidth = 78;

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string_view>& items)
{
    // A separator goes before every item after the first: " and " before the last, ", " otherwise.
    // An empty list gives an empty string.
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

// The text's words filled into lines after the label, each further line
// indented to where the first one's words start.
std::string filled(std::string_view label, std::string_view text)
{
    // Every line begins with the label or as many spaces. lineStart marks where the current line
    // begins, so its length so far is lines.size() - lineStart.
    std::string lines(label);
    size_t lineStart = 0;
    bool lineEmpty = true;
    while (!text.empty()) {
        // A word runs to the next space or to the end. The removed prefix includes that space, and
        // min stops the last word from overrunning the text.
        const std::string_view word = text.substr(0, text.find(' '));
        text.remove_prefix(std::min(word.size() + 1, text.size()));
        // A break comes before a word when line + space + word would exceed usageWidth. Example: a
        // 75-column line and a 3-letter word gives 75 + 1 + 3 = 79 > 78, so the word starts the
        // next line. A line's first word is never moved down.
        if (!lineEmpty && lines.size() - lineStart + 1 + word.size() > usageWidth) {
            lines += "\n";
            lineStart = lines.size();
            lines += std::string(label.size(), ' ');
            lineEmpty = true;
        }
        if (!lineEmpty)
            lines += ' ';
        lines += word;
        lineEmpty = false;
    }
    return lines + "\n";
}

bool isPlainFormat(const picture::PictureFormat& format)
{
    // The BMP and JPEG entries have hand-written rules, so they are told apart from the rest by
    // address in the format table.
    return &format != &picture::bitmapFormat() && &format != &picture::jpegFormat();
}

std::vector<std::string_view> namesOf(const picture::PictureFormat& format)
{
    return picture::extensionsIn(format.extensions);
}

// How INPUT's name chooses its reader.
std::string inputRules()
{
    // The BMP and JPEG rules follow the same name roads as the windows; every other format's
    // extensions are gathered into one list read by their own readers.
    const picture::PictureFormat& bitmap = picture::bitmapFormat();
    const picture::PictureFormat& jpeg = picture::jpegFormat();
    std::vector<std::string_view> byTheirReaders;
    for (const picture::PictureFormat& format : picture::pictureFormats()) {
        if (isPlainFormat(format))
            for (std::string_view name : namesOf(format))
                byTheirReaders.push_back(name);
    }
    const std::string rules = "a name ending in \"bmp\" is read as " + std::string(bitmap.name) +
                              ", and its extension must then be " + listed(namesOf(bitmap)) + "; " +
                              listed(namesOf(jpeg)) + " as " + std::string(jpeg.name) + "; " + listed(byTheirReaders) +
                              " by that format's reader (a file whose content is another of these formats is read "
                              "as what it is).";
    return filled("  INPUT   ", rules) +
           filled("          ", "Any other name is refused, one without an extension too.");
}

// How OUTPUT's name chooses its writer.
std::string outputRules()
{
    // BMP is named first and kept out of the loop by isPlainFormat. Each plain format with a
    // writer adds a clause, while every format without a writer, plain or not, joins the refused
    // list.
    std::string rules = "a name ending in \"bmp\" is written as " + std::string(picture::bitmapFormat().name) +
                        " in the picture's own pixel format";
    std::vector<std::string_view> refused;
    for (const picture::PictureFormat& format : picture::pictureFormats()) {
        if (isPlainFormat(format) && format.write)
            rules += ", " + listed(namesOf(format)) + " as " + std::string(format.name);
        if (!format.write)
            for (std::string_view name : namesOf(format))
                refused.push_back(name);
    }
    if (!refused.empty())
        rules += "; " + listed(refused) + " are refused (no writer)";
    rules += "; any other name, with any extension or none, is written as " + std::string(picture::jpegFormat().name) +
             " at quality 90.";
    return filled("  OUTPUT  ", rules);
}

std::string usage()
{
    // The text is built on each call; --help is its only user.
    return std::string(usageHead) + inputRules() + outputRules() + std::string(usageOptions);
}

// For a UsageError, main adds a hint to --help after the message. A FileError, like any other
// std::exception, prints its message alone.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failure with the input or the output file, told in full.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Two 32-bit numbers from an "AxB" or "A,B" argument: width and height for sizes, DX and DY for
// --move.
struct Pair {
    int32_t first;
    int32_t second;
};

// A repeated option keeps only its last value. files gathers every non-option argument in order.
struct Options {
    std::optional<Pair> area;
    std::optional<Pair> move;
    std::optional<Pair> fit;
    std::optional<Pair> size;
    std::optional<picture::AspectConversion> convert;
    std::vector<std::string> files;
    bool help = false;
    bool version = false;
};

std::optional<int32_t> wholeNumber(std::string_view text)
{
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // This refuses an empty text, a partial parse such as "12a", and values outside int32_t.
    // from_chars takes a leading minus but neither a plus sign nor spaces.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// "AxB" (or "A,B") as two whole numbers.
std::optional<Pair> numberPair(std::string_view text, char separator)
{
    // The split comes at the first separator, so "1x2x3" leaves "2x3" as the second number, and
    // that is refused.
    auto at = text.find(separator);
    if (at == std::string_view::npos)
        return std::nullopt;
    auto first = wholeNumber(text.substr(0, at));
    auto second = wholeNumber(text.substr(at + 1));
    if (!first || !second)
        return std::nullopt;
    return Pair{*first, *second};
}

Pair parseSize(std::string_view name, std::string_view text)
{
    // Both sides must lie from 1 to picture::maxPictureSide; "0x480" and "640x" are refused.
    auto size = numberPair(text, 'x');
    if (!size || size->first < 1 || size->second < 1 || size->first > picture::maxPictureSide ||
        size->second > picture::maxPictureSide)
        throw UsageError(std::string(name) + " wants WIDTHxHEIGHT, each from 1 to 65535, not \"" + std::string(text) +
                         "\"");
    return *size;
}

Pair parseMove(std::string_view text)
{
    // Any two whole numbers pass, negative ones included; how far the frame really moves is
    // decided by frameMouseMove.
    auto motion = numberPair(text, ',');
    if (!motion)
        throw UsageError("--move wants DX,DY, two whole numbers, not \"" + std::string(text) + "\"");
    return *motion;
}

picture::AspectConversion parseConvert(std::string_view text)
{
    if (text == "4:3-5:4")
        return picture::AspectConversion::FourThreeToFiveFour;
    if (text == "5:4-4:3")
        return picture::AspectConversion::FiveFourToFourThree;
    throw UsageError("--convert wants 4:3-5:4 or 5:4-4:3, not \"" + std::string(text) + "\"");
}

Options parseArguments(int argc, char** argv)
{
    // onlyFiles turns on at "--" and stays on, so later arguments such as "--help" become file
    // names.
    Options options;
    bool onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // A lone "-" and any argument not starting with '-' count as a file.
        if (onlyFiles || arg.size() < 2 || arg[0] != '-') {
            options.files.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyFiles = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--version") {
            options.version = true;
            continue;
        }
        // "--name value" or "--name=value".
        auto equals = arg.find('=');
        std::string_view name = arg.substr(0, equals);
        std::string_view value;
        // The name is checked before a value is taken, so an unknown option never swallows the
        // next argument.
        if (name != "--area" && name != "--move" && name != "--convert" && name != "--fit" && name != "--size")
            throw UsageError("unknown option " + std::string(name));
        // "--area=640x480" takes the text after '='. "--area 640x480" takes the next argument,
        // even one starting with '-', which is how "--move -5,3" gets its negative value.
        if (equals != std::string_view::npos)
            value = arg.substr(equals + 1);
        else if (i + 1 < argc)
            value = argv[++i];
        else
            throw UsageError(std::string(name) + " wants a value");
        if (name == "--area")
            options.area = parseSize(name, value);
        else if (name == "--fit")
            options.fit = parseSize(name, value);
        else if (name == "--size")
            options.size = parseSize(name, value);
        else if (name == "--move")
            options.move = parseMove(value);
        else
            options.convert = parseConvert(value);
    }
    // --help and --version skip every later check, so they work with any files or options. main
    // tests help first.
    if (options.help || options.version)
        return options;
    if (options.files.size() != 2)
        throw UsageError("wants an INPUT and an OUTPUT file");
    // --fit places its own frame and sets its own output size, so it excludes --area and --size.
    // --move needs one of them to give it a frame.
    if (options.fit && options.area)
        throw UsageError("--fit places the frame itself; give --area or --fit, not both");
    if (options.fit && options.size)
        throw UsageError("--fit resamples to its own size; give --size or --fit, not both");
    if (options.move && !options.area && !options.fit)
        throw UsageError("--move moves the frame of --area or --fit; give one of them too");
    return options;
}

// The frame a preset command places (with --fit, then made the largest of
// its shape), then one left-button move step at 100 %.
picture::FrameState placeFrame(const Options& options, const picture::Bitmap& source)
{
    picture::FrameState frame;
    // --fit wins as the preset size; parseArguments has already refused having both. Without
    // either, a default FrameState comes back with HasSelection untouched.
    const std::optional<Pair> preset = options.fit ? options.fit : options.area;
    if (!preset)
        return frame;
    picture::PictureSize size{source.width(), source.height()};
    frame.Selection = picture::choosePreset(frame, size, preset->first, preset->second);
    // With --fit, the Selection from choosePreset is overwritten by largestFrameOfShape's result.
    if (options.fit)
        frame.Selection = picture::largestFrameOfShape(size, {options.fit->first, options.fit->second});
    frame.HasSelection = true;
    if (options.move) {
        // A press at view point (0,0), a move to (DX,DY) at zoom 100, where view and picture
        // pixels agree, then a release: the same sequence a left-button drag goes through. If the
        // move yields nothing, the frame stays where it was.
        picture::frameMouseDown(frame, picture::MouseButton::Left, 0, 0);
        if (auto moved = picture::frameMouseMove(frame, 100, options.move->first, options.move->second, size))
            frame.Selection = *moved;
        picture::frameMouseUp(frame);
    }
    return frame;
}

// The copy of the frame, or of the whole picture, and then the copy
// resampled where a size is asked for; a plain copy is resampled straight
// from the picture, with no copy in between.
picture::Bitmap copyOf(const Options& options, const picture::Bitmap& source, const picture::FrameState& frame)
{
    // The W x H of --fit doubles as the output size.
    const std::optional<Pair> size = options.fit ? options.fit : options.size;
    if (options.convert) {
        // The aspect copy is made first. If a size is asked for, the copy is resampled as a whole,
        // through a default frame state like the one placeFrame returns without a preset.
        picture::Bitmap converted = picture::aspectCopy(source, frame, *options.convert);
        return size ? picture::resampledCopy(converted, {}, {size->first, size->second}) : std::move(converted);
    }
    // Without --convert, the resampler reads the framed region straight from the source.
    if (size)
        return picture::resampledCopy(source, frame, {size->first, size->second});
    return picture::regionCopy(source, frame);
}

bool lacksExtension(const std::string& path)
{
    // Example: "out." gives ".", size 1, and counts as having no extension; "out" gives an empty
    // text.
    return picture::ExtractFileExt(path).size() <= 1;  // none, or a lone final dot
}

// A failure with a file in the program's own words, naming the file where
// the words do not. The windows show libjpeg's failures by their message
// number; here they are the invalid picture they are, with the library's
// own text as the reason.
std::string failureWith(const std::string& path, const picture::Error& error)
{
    using picture::ErrorKind;
    // These three kinds are printed as they are, without a path prefix.
    switch (error.kind()) {
    case ErrorKind::OpenFailed:
    case ErrorKind::CreateFailed:
    case ErrorKind::EmptyPicture:
        return error.what();
    case ErrorKind::Jpeg:
    case ErrorKind::JpegHeader:
        return path + ": " + std::string(picture::messages::invalidBitmap) + " (" + error.reason() + ")";
    case ErrorKind::UnknownExtension:
        // An unknown extension gets its own message only when the name has none. Otherwise it
        // falls through to the path-prefixed default, like every other kind.
        if (lacksExtension(path))
            return "ﾌｧｲﾙ " + path + " には拡張子がありません";
        break;
    default: break;
    }
    return path + ": " + error.what();
}

// Runs one step with the file, its failures told as failureWith tells them.
template <typename Step>
auto withFile(const std::string& path, Step step)
{
    // Only picture::Error is translated here; std::bad_alloc and other exceptions pass on to
    // main's handlers.
    try {
        return step();
    } catch (const picture::Error& error) {
        throw FileError(failureWith(path, error));
    }
}

void cut(const Options& options)
{
    const std::string& input = options.files[0];
    const std::string& output = options.files[1];
    // OUTPUT is written only after reading, placing and copying have all succeeded, so a failure
    // in any earlier step never reaches the writer.
    picture::Bitmap source = withFile(input, [&] { return picture::openPictureFile(input); });
    picture::FrameState frame = placeFrame(options, source);
    picture::Bitmap copy = copyOf(options, source, frame);
    withFile(output, [&] { picture::savePictureFile(output, copy); });
}

int fail(const std::string& message)
{
    // Every failure message goes to stderr with the program-name prefix. The returned 1 becomes
    // main's exit status.
    std::fprintf(stderr, "pictrim-cut: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        Options options = parseArguments(argc, argv);
        if (options.help) {
            std::fputs(usage().c_str(), stdout);
            return 0;
        }
        if (options.version) {
            std::printf("pictrim-cut %s\n", pictrimVersion);
            return 0;
        }
        cut(options);
        return 0;
    } catch (const UsageError& e) {
        fail(e.what());
        std::fputs("Try 'pictrim-cut --help'.\n", stderr);
        return 1;
    } catch (const picture::Error& e) {
        return fail(e.what());
    } catch (const std::bad_alloc&) {
        // Out of memory gets the program's own message, since the what() text of bad_alloc is
        // implementation-defined.
        return fail(std::string(picture::messages::outOfMemory));
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}
