// The store's worker: jobs run one at a time in the order given, a job given
// while one runs waits and is replaced by a newer one, the outcome of the last
// comes back once when all have run, and nothing given is lost when the
// writer goes.
#include "platform/store/save_writer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace gs {
namespace {

// A gate the first job waits at until the test opens it.
class Gate {
 public:
  void Open() {
    std::lock_guard<std::mutex> lock(m_);
    open_ = true;
    cv_.notify_all();
  }
  void Pass() {
    std::unique_lock<std::mutex> lock(m_);
    reached_ = true;
    cv_.notify_all();
    cv_.wait(lock, [this] { return open_; });
  }
  void AwaitReached() {
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [this] { return reached_; });
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool open_ = false, reached_ = false;
};

class SaveWriterTest : public ::testing::Test {
 protected:
  // A job that notes its name (on the worker; read once the writer is idle).
  SaveWriter::Job Job(const std::string& name, bool ok = true, Gate* gate = nullptr) {
    return [this, name, ok, gate] {
      if (gate) gate->Pass();
      ran.push_back(name);
      AtomicWriteResult r;
      r.ok = ok;
      r.error = ok ? "" : name + " failed";
      return r;
    };
  }
  std::vector<std::string> ran;
};

TEST_F(SaveWriterTest, AJobGivenWhileOneRunsWaitsAndANewerOneTakesItsPlace) {
  Gate gate;
  SaveWriter writer;
  writer.Write(Job("first", true, &gate));
  gate.AwaitReached();
  writer.Write(Job("second"));
  writer.Write(Job("third", false));
  EXPECT_FALSE(writer.TakeResult()) << "nothing to say while jobs wait";
  gate.Open();
  writer.Wait();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));
  const std::optional<AtomicWriteResult> result = writer.TakeResult();
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->ok);
  EXPECT_EQ(result->error, "third failed") << "the last job's outcome";
  EXPECT_FALSE(writer.TakeResult()) << "said once";
}

TEST_F(SaveWriterTest, JobsGivenOneAfterTheOtherAllRun) {
  SaveWriter writer;
  for (const char* name : {"a", "b", "c"}) {
    writer.Write(Job(name));
    writer.Wait();
    ASSERT_TRUE(writer.TakeResult());
  }
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(SaveWriterTest, TheWriterFinishesWhatItWasGivenBeforeItGoes) {
  Gate gate;
  {
    SaveWriter writer;
    writer.Write(Job("running", true, &gate));
    gate.AwaitReached();
    writer.Write(Job("queued"));
    gate.Open();
  }
  EXPECT_EQ(ran, (std::vector<std::string>{"running", "queued"}));
}

TEST_F(SaveWriterTest, AWriterGivenNothingNeitherWaitsNorHasAnythingToSay) {
  SaveWriter writer;
  writer.Wait();
  EXPECT_FALSE(writer.TakeResult());
}

}  // namespace
}  // namespace gs
