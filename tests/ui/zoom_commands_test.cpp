// The zoom commands: the up-down arrows, View > Enlarge and Reduce, and the
// hidden fit-size command, on the active document.
#include <QLabel>
#include <QMdiArea>
#include <QSignalSpy>
#include <QToolButton>

#include "DocumentFixture.h"

namespace {

using testdoc::samePixels;

struct ZoomStep {
    const char* what;
    std::function<void(TMainForm&)> act;
    int zoom;
    QSize client;
    const char* text;  // "?" where the step must leave the text alone
    bool enlarge;
    bool reduce;
    int position;  // of the up-down
};

void downArrow(TMainForm& form)
{
    form.UpDown1->downArrow()->click();
}
void upArrow(TMainForm& form)
{
    form.UpDown1->upArrow()->click();
}

// From 100 % on a 1601 x 1201 picture; each size comes from the full picture.
const ZoomStep steps[] = {
    {"down arrow", downArrow, 50, {800, 600}, "50%", true, true, 4999},
    {"View > Reduce", [](TMainForm& f) { f.mSmall->trigger(); }, 25, {400, 300}, "25%", true, false, 4999},
    {"down arrow at 25 %", downArrow, 25, {400, 300}, "?", true, false, 4998},
    {"up arrow", upArrow, 50, {800, 600}, "50%", true, true, 4999},
    {"View > Enlarge", [](TMainForm& f) { f.mLarge->trigger(); }, 100, {1601, 1201}, "100%", false, true, 4999},
    {"up arrow at 100 %", upArrow, 100, {1601, 1201}, "?", false, true, 5000},
};

}  // namespace

using ZoomCommands = MainFormFixture;

TEST_F(ZoomCommands, StepsFollowTheTableAndTouchNeitherPixelsNorFrame)
{
    TMDIChild* doc = testdoc::documentWith(*form, QStringLiteral("/p/big.bmp"), testdoc::patterned(1601, 1201));
    form->A1024->trigger();
    const picture::Bitmap framed = doc->Picture().clone();
    const picture::FrameRect frame = doc->Frame().Selection;

    for (const ZoomStep& step : steps) {
        SCOPED_TRACE(step.what);
        form->StaticText1->setText(QStringLiteral("?"));
        step.act(*form);
        EXPECT_EQ(doc->Zoom(), step.zoom);
        EXPECT_EQ(doc->clientSize(), step.client);
        EXPECT_EQ(form->StaticText1->text(), QString::fromLatin1(step.text));
        EXPECT_EQ(form->mLarge->isEnabled(), step.enlarge);
        EXPECT_EQ(form->mSmall->isEnabled(), step.reduce);
        EXPECT_EQ(form->UpDown1->Position, step.position);
    }
    EXPECT_TRUE(samePixels(doc->Picture(), framed));
    EXPECT_EQ(doc->Frame().Selection, frame);
    EXPECT_TRUE(doc->Frame().HasSelection);
    EXPECT_TRUE(fake.errors.empty());
}

TEST_F(ZoomCommands, FitSizeRestoresTheClientSizeOfTheCurrentScaleOnly)
{
    EXPECT_FALSE(form->FitSize->isVisible());
    form->FitSizeClick();  // nothing open: nothing happens

    TMDIChild* doc = testdoc::documentWith(*form, QStringLiteral("/p/a.bmp"), testdoc::patterned(1601, 1201));
    form->mSmallClick();
    doc->setClientSize(10, 10);
    form->FitSizeClick();
    EXPECT_EQ(doc->clientSize(), QSize(800, 600));
    EXPECT_EQ(doc->Zoom(), 50);
    EXPECT_EQ(form->StaticText1->text(), QStringLiteral("50%"));

    // A picture narrower than 4 pixels is shown 0 pixels wide at 25 %.
    TMDIChild* narrow = testdoc::documentWith(*form, QStringLiteral("/p/n.bmp"), testdoc::patterned(3, 7));
    form->mSmallClick();
    form->mSmallClick();
    EXPECT_EQ(narrow->clientSize(), QSize(0, 1));
}

TEST_F(ZoomCommands, WindowWithoutAPictureIgnoresEveryZoomCommand)
{
    form->NewChild(QStringLiteral("/p/broken.bmp"));  // as a failed open leaves it: Zoom 0
    TMDIChild* doc = form->ActiveMDIChild();
    ASSERT_TRUE(form->mLarge->isEnabled() && form->mSmall->isEnabled());
    form->mSmall->trigger();
    form->mLarge->trigger();
    downArrow(*form);
    upArrow(*form);
    form->FitSizeClick();
    EXPECT_EQ(doc->Zoom(), 0);
    EXPECT_EQ(doc->clientSize(), TMDIChild::designClientSize);
    EXPECT_TRUE(form->StaticText1->text().isEmpty());
}

TEST_F(ZoomCommands, EachDocumentKeepsItsOwnScale)
{
    TMDIChild* first = testdoc::documentWith(*form, QStringLiteral("/p/a.bmp"), testdoc::patterned(400, 300));
    TMDIChild* second = testdoc::documentWith(*form, QStringLiteral("/p/b.bmp"), testdoc::patterned(400, 300));
    form->mSmallClick();
    form->mSmallClick();
    EXPECT_EQ(second->Zoom(), 25);
    EXPECT_EQ(first->Zoom(), 100);
    EXPECT_EQ(first->clientSize(), QSize(400, 300));
    form->mdiArea()->setActiveSubWindow(first);
    form->mSmallClick();
    EXPECT_EQ(first->Zoom(), 50);
    EXPECT_EQ(second->Zoom(), 25);
}

// With no wrap the up-down reaches its bound only after 5000 more clicks one
// way than the other; past it a click is not reported at all.
TEST_F(ZoomCommands, UpDownStopsReportingAtItsBoundWithoutWrapping)
{
    QSignalSpy clicks(form->UpDown1, &platform::UpDown::Click);
    for (int i = 0; i < 5000; ++i)
        downArrow(*form);
    EXPECT_EQ(form->UpDown1->Position, 0);
    EXPECT_EQ(clicks.count(), 5000);
    downArrow(*form);
    EXPECT_EQ(form->UpDown1->Position, 0);
    EXPECT_EQ(clicks.count(), 5000);
    upArrow(*form);
    EXPECT_EQ(form->UpDown1->Position, 1);
    EXPECT_EQ(clicks.count(), 5001);
}
