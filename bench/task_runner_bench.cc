// Cross-thread posting: base::Thread's task runner against a minimal
// std::mutex + std::condition_variable queue served by a std::thread, in the
// same run. Throughput posts a batch and waits for the last task; latency is
// one post and the wait for it to have run, per iteration.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "base/bind.h"
#include "base/thread.h"
#include "base/waitable_event.h"

namespace {

// The baseline: one consumer thread popping std::function tasks.
class MinimalQueue {
 public:
  MinimalQueue() : worker_([this] { Loop(); }) {}
  ~MinimalQueue() {
    Post(nullptr);
    worker_.join();
  }

  // A null task ends the worker.
  void Post(std::function<void()> task) {
    bool was_empty;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      was_empty = tasks_.empty();
      tasks_.push_back(std::move(task));
    }
    if (was_empty)
      cv_.notify_one();
  }

 private:
  void Loop() {
    for (;;) {
      std::deque<std::function<void()>> batch;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait(lock, [this] { return !tasks_.empty(); });
        batch.swap(tasks_);
      }
      for (auto& task : batch) {
        if (!task)
          return;
        task();
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> tasks_;
  std::thread worker_;
};

constexpr int kBatch = 1000;

void BM_ThreadPostTaskThroughput(benchmark::State& state) {
  base::Thread thread("BenchThread");
  thread.Start();
  auto runner = thread.task_runner();
  int counter = 0;
  base::WaitableEvent done(base::WaitableEvent::ResetPolicy::AUTOMATIC);
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i)
      runner->PostTask(FROM_HERE, base::BindOnce([](int* c) { ++*c; },
                                                 base::Unretained(&counter)));
    runner->PostTask(FROM_HERE, base::BindOnce(&base::WaitableEvent::Signal,
                                               base::Unretained(&done)));
    done.Wait();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  thread.Stop();
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_ThreadPostTaskThroughput)->UseRealTime();

void BM_MinimalQueueThroughput(benchmark::State& state) {
  MinimalQueue queue;
  int counter = 0;
  base::WaitableEvent done(base::WaitableEvent::ResetPolicy::AUTOMATIC);
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i)
      queue.Post([&counter] { ++counter; });
    queue.Post([&done] { done.Signal(); });
    done.Wait();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_MinimalQueueThroughput)->UseRealTime();

void BM_ThreadPostTaskLatency(benchmark::State& state) {
  base::Thread thread("BenchThread");
  thread.Start();
  auto runner = thread.task_runner();
  base::WaitableEvent done(base::WaitableEvent::ResetPolicy::AUTOMATIC);
  for (auto _ : state) {
    runner->PostTask(FROM_HERE, base::BindOnce(&base::WaitableEvent::Signal,
                                               base::Unretained(&done)));
    done.Wait();
  }
  thread.Stop();
}
BENCHMARK(BM_ThreadPostTaskLatency)->UseRealTime();

void BM_MinimalQueueLatency(benchmark::State& state) {
  MinimalQueue queue;
  base::WaitableEvent done(base::WaitableEvent::ResetPolicy::AUTOMATIC);
  for (auto _ : state) {
    queue.Post([&done] { done.Signal(); });
    done.Wait();
  }
}
BENCHMARK(BM_MinimalQueueLatency)->UseRealTime();

}  // namespace
