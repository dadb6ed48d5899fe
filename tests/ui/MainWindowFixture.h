#pragma once
// A main window with its outside world faked, shown and active.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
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

    FakeOutside fake;
    std::unique_ptr<MainWindow> mainWindow;
};
