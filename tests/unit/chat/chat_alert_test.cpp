// Alert lines of the other links (the global server's), written by the
// chat session's rule.
#include "unit/chat/SessionFixture.h"

using testing::ElementsAre;
using testing::ElementsAreArray;

using Alert = SessionFixture;

TEST_F(Alert, AlertLinesGoToTheStatusWindowAndTheCurrentPageOrANewNotificationPage)
{
    // The recording view shows a line's "\r\n" and time stamp as "|".
    const std::string line = "|Link up.";
    const struct {
        bool havePage, createPage;
        std::vector<std::string> calls;
    } cases[] = {
        {false, false, {"status Alert " + line}},
        {false, true, {"status Alert " + line, "create page Notification", "page Notification Alert " + line}},
        {true, false, {"status Alert " + line, "page #a Alert " + line}},
        {true, true, {"status Alert " + line, "page #a Alert " + line}},
    };
    for (const auto& c : cases) {
        RecordingView v{kStamp};
        ChatSession s{v, v, v, FixedClock()};
        if (c.havePage)
            v.CreateChannelPage("#a");
        v.TakeCalls();
        s.ShowAlertLine("Link up.", c.createPage);
        EXPECT_THAT(v.TakeCalls(), ElementsAreArray(c.calls)) << "page " << c.havePage << ", create " << c.createPage;
        EXPECT_THAT(v.violations, testing::IsEmpty());
    }
}
