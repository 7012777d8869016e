/*
 * Sends one message from the linked device to the started main window and checks the figures that
 * the count of 123 produces.
 */
#include "controls/TEdit.h"
#include "support/MainWindowFixture.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(Smoke, ARunIsCountedThroughThePseudoTerminal)
{
    MainWindowFixture app;
    app.linkCom1ToDevice();
    TForm1 &form = app.start();
    app.clickMode();
    ASSERT_EQ(app.errors(), QStringList());
    EXPECT_TRUE(app.sendUntilCount("ME1000\rEX123\r\n", "123"));
    EXPECT_EQ(form.Edit3->Text(), "387,36");
    EXPECT_EQ(form.Edit7->Text(), "488,07");
    // The default 10000 less the 123 counted.
    EXPECT_EQ(form.Edit10->Text(), "9877");
    EXPECT_EQ(form.Edit6->Text(), "1");
}
