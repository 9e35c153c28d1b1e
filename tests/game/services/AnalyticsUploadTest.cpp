// Sending the analytics reports to a configured address: nothing without one,
// nothing before the consent check allows it, then the files' own lines in
// capped batches to a server of the test's own on 127.0.0.1; a silent, failing
// or over-long server never holds a frame and is tried again later.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "game/GameScene.h"
#include "game/services/AM_Analytics.h"
#include "game/services/AnalyticsUploader.h"
#include "game/services/FBSetup.h"
#include "game/services/FB_Analytics.h"
#include "game/services/GA_Analytics.h"
#include "game/services/GDPR.h"
#include "game/services/LocalHttpServer.h"

using namespace game;
using json = nlohmann::ordered_json;
using testing_http::LocalHttpServer;
using testing_http::Reply;

namespace {

/// Frames with short real waits between them until `done` or `limit` real seconds.
template <typename F>
void StepUntil(engine::Harness& h, F done, double limit = 6.0) {
    // Both the wait and the limit run on the real clock, because the server answers on its own
    // thread in real time, however much game time a frame covers. Running out of time is not
    // reported here, so callers must check the outcome themselves.
    const auto start = std::chrono::steady_clock::now();
    while (!done() && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < limit) {
        h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
}

// A file that can't be opened gives an empty list rather than a failure.
std::vector<std::string> FileLines(const std::string& service) {
    std::vector<std::string> out;
    std::ifstream in(DataFile("analytics-" + service + ".jsonl"));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The `json` alias is `ordered_json`, so the keys stay in the order they were sent, which the
// key-order and text comparisons below rely on. A line that isn't valid JSON throws and fails the
// test.
std::vector<json> BodyLines(const std::string& body) {
    std::vector<json> out;
    std::istringstream in(body);
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
}

/// A bare scene holding one uploader.
struct Bare {
    engine::Harness h;
    AnalyticsUploader* up = nullptr;
    explicit Bare(const std::string& endpoint) {
        up = engine::GameObject::Create("Uploader")->AddComponent<AnalyticsUploader>();
        up->endpoint = endpoint;
        // No pause between batches, so the tests wait only on the server, the consent check or the
        // back-off.
        up->sendEvery = 0.0f;
    }
    // `Report(3)` gives `{"time":1,"event":"e3","params":{"p":""}}`; `pad` lengthens the line by
    // exactly that many bytes, so a test can work out sizes.
    static std::string Report(int i, size_t pad = 0) {
        return R"({"time":1,"event":"e)" + std::to_string(i) + R"(","params":{"p":")" + std::string(pad, 'x') + "\"}}";
    }
};

}  // namespace

TEST(AnalyticsUpload, WithoutAnAddressNothingIsKeptOrSent) {
    gametest::GameScene s;
    AnalyticsUploader* up = AnalyticsUploader::Instance();
    ASSERT_NE(up, nullptr);
    // Gives the services something to report, so the empty queue below isn't empty merely for want
    // of events.
    Analytics::OnMenuOpen.Raise();
    s.h.StepSeconds(3.0f);
    EXPECT_EQ(up->Queued(), 0u);
    EXPECT_FALSE(up->Sending());
    EXPECT_FALSE(json::parse(s.app->SummaryJson()).contains("analytics_upload"));
}

TEST(AnalyticsUpload, TheFilesLinesGoOutOnceConsentIsGiven) {
    // Must come before the scene: the system picks the port, and the address has to be known when
    // services.json is written.
    LocalHttpServer server(Reply::Good, "{}");
    gametest::GameScene s([&](const std::string& dir) {
        std::ofstream(dir + "/services.json") << R"({"analyticsEndpoint": ")" << server.Url() << R"("})";
    });
    AnalyticsUploader& up = *AnalyticsUploader::Instance();
    GDPR& consent = *engine::FindObjectOfType<GDPR>();
    // Set before the events are raised, so the searches for "Quinn" below have a name to catch,
    // including one in the middle of a parameter's text.
    Saves::State().PlayerName = "Quinn Marlow";
    Analytics::OnMenuOpen.Raise();
    engine::FindObjectOfType<AM_Analytics>()->Report("named", {{"who", std::string("by Quinn Marlow")}});

    // No geolocation address: the panel asks for consent, and until it is given nothing goes.
    StepUntil(s.h, [&] { return server.Requests() > 0; }, 1.5);
    EXPECT_TRUE(consent.CheckDone());
    EXPECT_FALSE(consent.SendingAllowed());
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_GT(up.Queued(), 0u);

    consent.Accept();
    StepUntil(s.h, [&] { return up.Queued() == 0 && !up.Sending(); });
    ASSERT_EQ(up.Queued(), 0u);
    // `FileLines` reads from disk, so lines still buffered have to be written out first or the
    // comparison would come up short.
    engine::FindObjectOfType<AM_Analytics>()->File().Flush();
    engine::FindObjectOfType<GA_Analytics>()->File().Flush();
    engine::FindObjectOfType<FB_Analytics>()->File().Flush();
    engine::FindObjectOfType<FBSetup>()->File().Flush();

    // What arrived is, service by service and in order, what the files hold.
    std::map<std::string, std::vector<std::string>> received;
    int reports = 0;
    for (const auto& request : server.Log()) {
        // `rfind` with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(request.head.rfind("POST /json ", 0), 0u) << request.head;
        EXPECT_NE(request.head.find("Content-Type: application/x-ndjson"), std::string::npos);
        EXPECT_EQ(request.head.find("Quinn"), std::string::npos);
        EXPECT_EQ(request.body.find("Quinn"), std::string::npos) << "the player's name never leaves";
        // Taken by value because the loop removes a key from it.
        for (json line : BodyLines(request.body)) {
            // The service name must be the first key. With it erased, the compact dump has to
            // equal the file's line character for character.
            ASSERT_EQ(line.begin().key(), "service");
            const std::string service = line["service"];
            line.erase("service");
            received[service].push_back(line.dump());
            ++reports;
        }
    }
    for (const char* service : {"main", "progression", "social", "platform"}) {
        // `received[service]` makes an empty list for a service that sent nothing, which then
        // matches only an empty or absent file.
        EXPECT_EQ(received[service], FileLines(service)) << service;
    }
    EXPECT_GE(received["main"].size(), 4u) << "game_start, total_playtime, two menu openings, the named report";
    EXPECT_EQ(up.GetCounts().reportsSent, reports);
    EXPECT_EQ(up.GetCounts().batchesSent, server.Requests());
    EXPECT_EQ(up.GetCounts().reportsDropped, 0);
    const json summary = json::parse(s.app->SummaryJson());
    EXPECT_EQ(summary["analytics_upload"]["reports_sent"], reports);
}

TEST(AnalyticsUpload, BatchesAndTheQueueKeepTheirCaps) {
    LocalHttpServer server(Reply::Good, "{}");
    Bare b(server.Url());
    // Captured by reference below, so setting it to true later opens the gate without touching the
    // uploader again.
    bool allowed = false;
    b.up->sendingAllowed = [&] { return allowed; };
    b.up->maxBatchBytes = 400;
    b.up->maxQueuedBytes = 1000;
    // The size of a line as sent: 82 bytes of report, 17 for the service key and 1 for the line
    // break, 100 in all. The numbers 10 to 29 all have two digits, so every queued line but the
    // overlong one has this size.
    const size_t lineBytes = Bare::Report(10, 40).size() + std::string(R"("service":"main",)").size() + 1;
    for (int i = 10; i < 30; ++i) b.up->Queue("main", Bare::Report(i, 40));
    b.up->Queue("main", Bare::Report(99, 500));  // longer than a batch: never sent
    b.h.StepFrames(5);
    EXPECT_EQ(server.Requests(), 0) << "held until allowed";
    // 1000 / 100 keeps 10 of the 20 lines.
    const int kept = int(1000 / lineBytes);
    EXPECT_EQ(int(b.up->Queued()), kept);
    // 20 - 10 pushed out by the queue's cap, plus the overlong one, makes 11. The overlong line
    // must not push out others on its way.
    EXPECT_EQ(b.up->GetCounts().reportsDropped, 20 - kept + 1);

    allowed = true;
    StepUntil(b.h, [&] { return b.up->Queued() == 0 && !b.up->Sending(); });
    std::vector<std::string> events;
    for (const auto& request : server.Log()) {
        EXPECT_LE(request.body.size(), 400u);
        for (const json& line : BodyLines(request.body)) events.push_back(line["event"]);
    }
    ASSERT_EQ(int(events.size()), kept);
    // At most four 100-byte lines fit in 400 bytes, so ten lines need at least three requests.
    EXPECT_GT(server.Requests(), 1) << "more than one batch";
    // The oldest went first: the newest `kept` remain, in order.
    for (int i = 0; i < kept; ++i) EXPECT_EQ(events[size_t(i)], "e" + std::to_string(30 - kept + i));
    EXPECT_EQ(b.up->GetCounts().reportsSent, kept);
}

TEST(AnalyticsUpload, FailuresNeverHoldAFrameAndAreTriedAgainLater) {
    const struct {
        const char* name;
        Reply reply;
    } cases[] = {{"silent", Reply::Silent}, {"server error", Reply::ServerError}, {"huge answer", Reply::Huge}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case, so its request count starts from zero.
        LocalHttpServer server(c.reply);
        Bare b(server.Url());
        b.up->timeoutSeconds = 0.5f;
        b.up->retryDelay = 0.25f;
        // All three are queued before the first frame, so they leave as one batch and one failure
        // drops all three.
        for (int i = 0; i < 3; ++i) b.up->Queue("main", Bare::Report(i));
        int framesWhileOut = 0;
        // The condition runs once before each frame, so it also counts the frames that pass while
        // a request is out.
        StepUntil(b.h, [&] {
            if (b.up->Sending()) ++framesWhileOut;
            return b.up->GetCounts().batchesFailed >= 1;
        });
        ASSERT_EQ(b.up->GetCounts().batchesFailed, 1);
        EXPECT_EQ(b.up->GetCounts().reportsDropped, 3) << "a failed batch is dropped: the files keep it";
        // Checked for the silent server only, as the other two answer at once and may be finished
        // within a few frames.
        if (c.reply == Reply::Silent) {
            EXPECT_GT(framesWhileOut, 10) << "frames run while the server is silent";
        }

        // The next batch waits for the back-off, then goes.
        b.up->Queue("main", Bare::Report(3));
        b.h.Step();
        EXPECT_FALSE(b.up->Sending()) << "not at once after a failure";
        StepUntil(b.h, [&] { return b.up->GetCounts().batchesFailed >= 2; });
        EXPECT_EQ(b.up->GetCounts().batchesFailed, 2);
        // One request for each batch: sending the failed one again would show up here as a third.
        EXPECT_EQ(server.Requests(), 2);
        EXPECT_EQ(b.up->GetCounts().batchesSent, 0);
    }
}
