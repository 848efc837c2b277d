// SPDX-License-Identifier: GPL-3.0-or-later

// The newest job's outcome comes back once: from the event loop, or at once from a wait it
// ended within; a superseded job's never, whenever it ends.
#include <QTest>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "app/solution_view/latest_job.h"

namespace {

using std::chrono::milliseconds;

// Long enough for a pool thread to start and end a job that does nothing, on a busy machine.
constexpr milliseconds AmpleWait(10000);
// The event loop's turns after which a delivery still due would have come.
constexpr int SettlingMilliseconds = 200;

// What a job delivered, in order.
class Outcomes : public QObject {
public:
    Outcomes()
        : job(
              *this, [this](int value) { values.push_back(value); },
              [this](const QString&) { values.push_back(-1); }) {}

    std::vector<int> values;
    LatestJob<int> job;
};

}  // namespace

class LatestJobTest : public QObject {
    Q_OBJECT

private slots:
    void jobEndedWithinTheWaitIsDeliveredOnce();
    void jobLongerThanTheWaitComesFromTheEventLoop();
    void supersededJobEndingLastDeliversNothing();
};

void LatestJobTest::jobEndedWithinTheWaitIsDeliveredOnce() {
    Outcomes outcomes;
    outcomes.job.Start([] { return 7; });
    QVERIFY(outcomes.job.DeliverWithin(AmpleWait));
    QCOMPARE(outcomes.values, std::vector<int>{7});
    QVERIFY(!outcomes.job.Running());
    QTest::qWait(SettlingMilliseconds);
    QCOMPARE(outcomes.values, std::vector<int>{7});
}

void LatestJobTest::jobLongerThanTheWaitComesFromTheEventLoop() {
    Outcomes outcomes;
    std::promise<void> release;
    outcomes.job.Start([ended = release.get_future().share()] {
        ended.wait();
        return 3;
    });
    QVERIFY(!outcomes.job.DeliverWithin(milliseconds(1)));
    QVERIFY(outcomes.values.empty());
    QVERIFY(outcomes.job.Running());
    release.set_value();
    QTRY_COMPARE(outcomes.values, std::vector<int>{3});
    QVERIFY(!outcomes.job.Running());
}

// The newer job is given the time to end first; the older one's outcome must not take its place.
void LatestJobTest::supersededJobEndingLastDeliversNothing() {
    Outcomes outcomes;
    std::promise<void> release;
    outcomes.job.Start([ended = release.get_future().share()] {
        ended.wait();
        return 1;
    });
    outcomes.job.Start([] { return 2; });
    std::this_thread::sleep_for(milliseconds(SettlingMilliseconds));
    release.set_value();
    QThreadPool::globalInstance()->waitForDone();
    QTRY_COMPARE(outcomes.values, std::vector<int>{2});
    QTest::qWait(SettlingMilliseconds);
    QCOMPARE(outcomes.values, std::vector<int>{2});
}

QTEST_GUILESS_MAIN(LatestJobTest)
#include "latest_job_test.moc"
