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

class MainFormFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::substituteWindowsFonts(); }

    void SetUp() override
    {
        form = std::make_unique<TMainForm>(fake.outside());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void TearDown() override
    {
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Lets closed windows go and queued updates run.
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    FakeOutside fake;
    std::unique_ptr<TMainForm> form;
};
