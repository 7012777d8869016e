/*
 * Runs the program against a pseudo-terminal and follows one device message through to the figures
 * shown: of the default run of 10000, a count of 123 leaves 9877 and fills one bundle of 100.
 */
#include "controls/TextField.h"
#include "support/QtPrinters.h"
#include "testkit/ProgramHarness.h"

#include <gtest/gtest.h>

namespace dravo {

TEST(Smoke, ARunIsCountedThroughThePseudoTerminal)
{
    ProgramHarness app;
    app.linkCom1ToDevice();
    app.start();
    app.clickMode();
    ASSERT_EQ(app.errorBoxes(), QStringList());
    EXPECT_TRUE(app.sendUntilCount("ME1000\rEX123\r\n", "123"));
    EXPECT_EQ(app.linearMetresField().text(), "387,36");
    EXPECT_EQ(app.squareMetresField().text(), "488,07");
    EXPECT_EQ(app.remainingField().text(), "9877");
    EXPECT_EQ(app.countedBundlesField().text(), "1");
}

} // namespace dravo
