// The interface in English where the user's language is English, and in
// Japanese everywhere else.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <map>
#include <string>

#include "MainWindowFixture.h"
#include "picture/Error.h"
#include "platform/InterfaceLanguage.h"
#include "platform/SpeedButton.h"
#include "windows/AboutBox.h"
#include "windows/BezelDialog.h"
#include "windows/ScreenMenus.h"

using platform::Language;

namespace {

QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Kana, kanji, and the full- and half-width forms.
bool hasJapanese(const QString& text)
{
    // Covers U+3000 to U+9FFF, which holds CJK punctuation, kana and kanji, and U+FF00 to U+FFEF,
    // the full- and half-width forms that the Japanese texts use. An ASCII-only text never
    // matches.
    return text.contains(QRegularExpression(QStringLiteral("[\\x{3000}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]")));
}

struct Environment {
    std::map<std::string, std::string> variables;
    // Stands in for getenv. A name that is absent gives nullptr, which is kept apart from a
    // variable set to "". The pointers returned stay valid only while the map lives.
    const char* operator()(const char* name) const
    {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    }
};

}  // namespace

TEST(InterfaceLanguage, LanguageThenTheLocaleDecideAsGettextReadsThem)
{
    const struct {
        Environment environment;
        // The cases show that LC_ALL outranks LC_MESSAGES, and LC_MESSAGES outranks LANG. A
        // non-empty LANGUAGE decides by its first entry the program has. For example, "de:en"
        // skips de and gives English, but "de" alone gives Japanese even with LANG=en_US.
        Language expected;
    } cases[] = {
        {{{{"LANGUAGE", "en:ja"}}}, Language::English},
        {{{{"LANGUAGE", "en_GB:ja"}}}, Language::English},
        {{{{"LANG", "en_US.UTF-8"}}}, Language::English},
        {{{{"LANG", "en"}}}, Language::English},
        {{{{"LANG", "en_GB@euro"}}}, Language::English},
        {{{{"LC_MESSAGES", "en_GB.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}}, Language::English},
        {{{{"LANGUAGE", ""}, {"LANG", "en_US.UTF-8"}}}, Language::English},
        // The first entry of LANGUAGE naming a language the program has.
        {{{{"LANGUAGE", "de:en"}, {"LANG", "de_DE.UTF-8"}}}, Language::English},
        {{{}}, Language::Japanese},
        {{{{"LANG", ""}}}, Language::Japanese},
        {{{{"LANG", "C"}}}, Language::Japanese},
        {{{{"LANG", "POSIX"}}}, Language::Japanese},
        {{{{"LANG", "C.UTF-8"}}}, Language::Japanese},
        {{{{"LANG", "ja_JP.UTF-8"}}}, Language::Japanese},
        {{{{"LANG", "de_DE.UTF-8"}}}, Language::Japanese},
        {{{{"LANG", "eo.UTF-8"}}}, Language::Japanese},
        {{{{"LANGUAGE", "ja:en"}, {"LANG", "en_US.UTF-8"}}}, Language::Japanese},
        {{{{"LANGUAGE", "de"}, {"LANG", "en_US.UTF-8"}}}, Language::Japanese},
        {{{{"LC_ALL", "C"}, {"LANG", "en_US"}}}, Language::Japanese},
        {{{{"LC_ALL", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}}, Language::Japanese},
        // The C locale turns LANGUAGE off.
        {{{{"LANGUAGE", "en"}, {"LC_ALL", "C.UTF-8"}}}, Language::Japanese},
        {{{{"LANGUAGE", "en"}, {"LANG", "POSIX"}}}, Language::Japanese},
    };
    for (const auto& c : cases) {
        std::string shown;
        // Lists the case's variables in the failure message. The case with no variables shows
        // nothing.
        for (const auto& [name, value] : c.environment.variables)
            shown += name + "=" + value + " ";
        EXPECT_EQ(platform::interfaceLanguage(c.environment), c.expected) << shown;
    }
}

namespace {

// Each test calls startSpeaking in place of SetUp, so the window is built only after a language
// has been chosen.
class InterfaceLanguageWindow : public MainWindowFixture {
protected:
    // The window is made by each test, once it speaks the language.
    void SetUp() override {}

    void TearDown() override
    {
        // The window goes first, then the object passed to speak, and last the Japanese default
        // locale is put back so the next test starts from it.
        MainWindowFixture::TearDown();
        spoken.reset();
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    }

    // A new main window speaking the language the environment names.
    void startSpeaking(const Environment& environment)
    {
        // The old window is dropped before the new language is set up, so the window built next
        // takes its texts in that language from the start.
        mainWindow.reset();
        // Replacing the previous object deletes it together with whatever speak attached to it for
        // the previous language.
        spoken = std::make_unique<QObject>();
        platform::speak(platform::interfaceLanguage(environment), spoken.get());
        MainWindowFixture::SetUp();
    }

    QString messageOpening(const QString& path)
    {
        fake.errors.clear();
        // The queued answer is the file that the Open dialog returns when Open is triggered.
        fake.dialogAnswers.push_back(path);
        mainWindow->action(Command::Open)->trigger();
        waitForReads();
        // Returns the one message, or a count such as "0 messages", so that a wrong number of
        // messages shows up in the failure.
        return fake.errors.size() == 1 ? fake.errors[0] : QStringLiteral("%1 messages").arg(fake.errors.size());
    }

    // Every caption and hint of the menus, the items of submenus included.
    QStringList menuTexts() const
    {
        QStringList texts;
        // A std::function, not a plain lambda, so the walk can call itself for submenus.
        std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
            for (QAction* action : actions) {
                texts << action->text() << action->statusTip();
                if (action->menu())
                    walk(action->menu()->actions());
            }
        };
        walk(mainWindow->menuBar()->actions());
        // Separators and actions without a hint give empty strings, which are dropped here.
        texts.removeAll(QString());
        return texts;
    }

    std::unique_ptr<QObject> spoken;
};

}  // namespace

// The menus, a hint, a toolbar tooltip and the error box's messages of the
// core (one with the file's name in it) follow the language.
TEST_F(InterfaceLanguageWindow, MenusHintsAndMessagesSpeakTheUsersLanguage)
{
    QTemporaryDir folder;
    const QString broken = folder.filePath(QStringLiteral("broken.bmp"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(64, 'x'));
    file.close();
    // A name with what a translated text marks its own places with.
    const QString missing = folder.filePath(QStringLiteral("missing %1 %2.bmp"));

    const struct {
        Environment environment;
        QStringList titles;
        QString openHint;
        QString openTip;
        QString brokenMessage;
        QString missingMessage;
    } cases[] = {
        {{{{"LANG", "en_US.UTF-8"}}},
         {"&File", "&Edit", "&View", "&Area", "&Window", "&Help"},
         "Open an existing file",
         "Open",
         "The bitmap image is not valid.",
         "File " + missing + " cannot be opened."},
        {{{{"LANGUAGE", "en_GB:ja"}, {"LANG", "de_DE.UTF-8"}}},
         {"&File", "&Edit", "&View", "&Area", "&Window", "&Help"},
         "Open an existing file",
         "Open",
         "The bitmap image is not valid.",
         "File " + missing + " cannot be opened."},
    };
    const QStringList japaneseTitles = {u("ﾌｧｲﾙ(&F)"),     u("編集(&E)"),   u("表示(&V)"),
                                        u("範囲指定(&A)"), u("ｳｨﾝﾄﾞｳ(&W)"), u("ﾍﾙﾌﾟ(&H)")};
    const QString japaneseBroken = u("ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です.");
    const QString japaneseMissing = u("ﾌｧｲﾙ ") + missing + u(" は開けません.");
    // The C locale, Japanese, and C.UTF-8 all give the Japanese interface.
    const Environment japanese[] = {{{{"LANG", "C"}}}, {{{"LANG", "ja_JP.UTF-8"}}}, {{{"LANG", "C.UTF-8"}}}};

    auto expectSpoken = [&](const Environment& environment, const QStringList& titles, const QString& openHint,
                            const QString& openTip, const QString& brokenMessage, const QString& missingMessage) {
        // Rebuilds the window in the case's language before any of its texts are read.
        startSpeaking(environment);
        QStringList shownTitles;
        for (QAction* title : mainWindow->menuBar()->actions())
            shownTitles << title->text();
        EXPECT_EQ(shownTitles, titles);
        EXPECT_EQ(mainWindow->action(Command::Open)->statusTip(), openHint);
        EXPECT_EQ(mainWindow->toolbarButton(Command::Open)->toolTip(), openTip);
        EXPECT_EQ(messageOpening(broken), brokenMessage);
        EXPECT_EQ(messageOpening(missing), missingMessage);
    };
    for (const auto& c : cases)
        expectSpoken(c.environment, c.titles, c.openHint, c.openTip, c.brokenMessage, c.missingMessage);
    for (const Environment& environment : japanese)
        expectSpoken(environment, japaneseTitles, u("既存のﾌｧｲﾙを開く"), u("開く"), japaneseBroken, japaneseMissing);
}

// In English no Japanese is left anywhere the user reads: a text added in
// Japanese without its English fails here.
TEST_F(InterfaceLanguageWindow, EnglishLeavesNoJapaneseText)
{
    startSpeaking({{{"LANG", "en_US.UTF-8"}}});
    // A document is added so that its view exists and its tooltip and hint can be checked.
    mainWindow->addDocument(QStringLiteral("A"));
    QStringList texts = menuTexts();
    for (platform::SpeedButton* button : mainWindow->findChildren<platform::SpeedButton*>())
        texts << button->toolTip();
    texts << mainWindow->activeDocument()->view()->toolTip() << mainWindow->activeDocument()->view()->statusTip();
    for (const platform::FileDialog* dialog : {&mainWindow->openDialog(), &mainWindow->saveDialog()})
        for (const platform::DialogFilter& entry : dialog->filters)
            texts << entry.text;
    AboutBox about;
    texts << about.windowTitle();
    for (QLabel* label : about.findChildren<QLabel*>())
        texts << label->text();
    BezelDialog bezels({QStringLiteral("DP-1")}, {});
    texts << bezels.windowTitle();
    // Each message of the core goes through the same "Messages" translation context the interface
    // uses.
    for (std::string_view message : picture::messages::all)
        texts << QCoreApplication::translate("Messages", std::string(message).c_str());

    for (const QString& text : texts)
        EXPECT_FALSE(hasJapanese(text)) << text.toStdString();
    // The walk reached the menus' items and the dialogs' captions.
    EXPECT_TRUE(texts.contains(QStringLiteral("&Open..."))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Current &Screens")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Bitmap files (*.bmp)")));
}

// The English help texts are the ones Help shows in English, and name the
// menus as the English interface captions them.
TEST_F(InterfaceLanguageWindow, HelpShowsTheEnglishTextsThatNameTheEnglishMenus)
{
    startSpeaking({{{"LANG", "en_US.UTF-8"}}});
    mainWindow->action(Command::HowToUse)->trigger();
    mainWindow->action(Command::AboutPictrim)->trigger();
    // The fake records each help command as a launch, so both commands must have asked to open a
    // text.
    ASSERT_EQ(fake.launches.size(), 2u);
    EXPECT_EQ(fake.launches[0].arguments, QStringList{QStringLiteral("howto-en.txt")});
    EXPECT_EQ(fake.launches[1].arguments, QStringList{QStringLiteral("readme-en.txt")});

    auto textOf = [](const platform::ProcessLaunch& launch) {
        // The help file's name is resolved against the launch's working directory.
        QFile file(QDir(launch.workingDirectory).filePath(launch.arguments[0]));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        return QString::fromUtf8(file.readAll());
    };
    const QString howto = textOf(fake.launches[0]);
    const QString readme = textOf(fake.launches[1]);
    // Strips the accelerator marks and the "...", so "&Open..." is looked for in the help as
    // "Open".
    auto plain = [](QString caption) { return caption.remove(QLatin1Char('&')).remove(QStringLiteral("...")); };
    QStringList named;
    for (QAction* title : mainWindow->menuBar()->actions())
        if (title->isVisible())
            named << plain(title->text());
    for (QAction* item : mainWindow->menu(Menu::Area)->actions())
        if (item->isVisible() && !item->text().isEmpty())
            named << plain(item->text());
    for (Command command : {Command::Open, Command::SaveAs, Command::Copy, Command::Paste, Command::ShowWholePicture,
                            Command::WallpaperCentred, Command::WallpaperTiled})
        named << plain(mainWindow->action(command)->text());
    for (const QString& caption : named)
        EXPECT_TRUE(howto.contains(caption) || readme.contains(caption)) << "the help lacks " << caption.toStdString();
    // The two screen submenus must be named in the readme.
    for (QMenu* submenu : {mainWindow->screenMenus()->currentScreens(), mainWindow->screenMenus()->wideScreens()})
        EXPECT_TRUE(readme.contains(plain(submenu->title()))) << plain(submenu->title()).toStdString();
    for (const QString& text : {howto, readme})
        EXPECT_FALSE(hasJapanese(text));
}
