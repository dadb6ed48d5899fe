#pragma once
// A main window with its outside world faked, shown and active.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <memory>

#include "windows/DocumentWindow.h"
#include "FakeOutside.h"
#include "windows/MainWindow.h"
#include "platform/Fonts.h"

class MainWindowFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::substituteWindowsFonts(); }

    void SetUp() override
    {
        mainWindow = std::make_unique<MainWindow>(fake.outside());
        mainWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow.get()));
    }

    void TearDown() override
    {
        mainWindow.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Lets closed windows go and queued updates run.
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Waits until every open document's picture has been read.
    void waitForReads()
    {
        auto reading = [this] {
            const auto docs = mainWindow->findChildren<DocumentWindow*>();
            return std::ranges::any_of(docs, &DocumentWindow::isReading);
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return !reading(); }, 30000)) << "a picture still being read";
    }

    FakeOutside fake;
    std::unique_ptr<MainWindow> mainWindow;
};
