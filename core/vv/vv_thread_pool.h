// vv::ThreadPool: worker threads shared by the media modules (audio senders,
// mixers, file writers, recorders, fake microphones). A module registers and
// gets the task runner of one pool thread, on which it posts all its work;
// the pool never calls the module, it only counts it (by identity).
//
// A module goes to the first slot without a thread (making its thread), else
// to the thread with strictly fewest modules, the lowest index on a tie. In a
// lazy pool threads are made on demand and a thread left without modules is
// destroyed on the thread that made it (never on itself); otherwise all
// threads are made with the pool and live as long as it.
//
// RegisterModule, DeRegisterModule and GetModuleTaskRunner may be called from
// any thread; the pool is made and destroyed on one thread.
#ifndef CORE_VV_VV_THREAD_POOL_H_
#define CORE_VV_VV_THREAD_POOL_H_

#include <list>
#include <memory>
#include <vector>

#include "base/lock.h"
#include "base/message_loop.h"
#include "base/ref_counted.h"
#include "base/sequence_checker.h"
#include "base/single_thread_task_runner.h"
#include "base/thread.h"

namespace vv {

// Priorities of pool threads.
enum ThreadPriority {
  kThreadPriorityNormal = 1,
  // Round-robin real-time scheduling when the process may have it.
  kThreadPriorityRealtimeAudio = 3,
};

class ThreadPool {
 public:
  // A pool thread, named "ThreadWrapper".
  class ThreadWrapper : public base::Thread {
   public:
    // Starts the thread; check started().
    ThreadWrapper(int message_loop_type, int priority);
    ~ThreadWrapper() override;

    bool started() const { return started_; }
    // The runner of the thread that made this one, or null.
    const scoped_refptr<base::SingleThreadTaskRunner>& owner_task_runner()
        const {
      return owner_task_runner_;
    }
    std::list<void*>& modules() { return modules_; }

   protected:
    void Init() override;

   private:
    const int priority_;
    bool started_ = false;
    scoped_refptr<base::SingleThreadTaskRunner> owner_task_runner_;
    std::list<void*> modules_;
  };

  // `message_loop_type`: 0 default loop, 3 I/O loop. With `lazy` false all
  // `thread_count` threads are started here.
  ThreadPool(int thread_count, int message_loop_type, int priority, bool lazy);
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;
  // Stops and joins every thread, whatever modules it still holds.
  ~ThreadPool();

  // The task runner of the thread that now holds `module`; null only when a
  // needed thread could not be started, and then `module` is not registered.
  // The same module may be registered more than once.
  scoped_refptr<base::SingleThreadTaskRunner> RegisterModule(void* module);
  // Removes one registration of `module`; an unknown module changes nothing.
  void DeRegisterModule(void* module);
  // Null when no thread holds `module`.
  scoped_refptr<base::SingleThreadTaskRunner> GetModuleTaskRunner(void* module);

  // Threads that exist now.
  int ThreadCount();
  // Index of the slot holding `module`, -1 if none.
  int SlotOfModuleForTesting(void* module);
  // Makes every later thread start fail, to exercise the failure path.
  static void SetFailThreadStartsForTesting(bool fail);

 private:
  const int message_loop_type_;
  const int priority_;
  const bool lazy_;
  base::Lock lock_;
  std::vector<std::unique_ptr<ThreadWrapper>> threads_;
  // Of the thread that makes and destroys the pool.
  SEQUENCE_CHECKER(sequence_checker_);
};

// The engine pools, made by the media engine's start and destroyed by its
// stop; null outside that span. CreateThreadPools is false, with no pool
// left, when a thread made with its pool does not start.
bool CreateThreadPools();
void DestroyThreadPools();
ThreadPool* GetAudioThreadPool();
ThreadPool* GetVideoMixerThreadPool();
ThreadPool* GetWriterThreadPoolA();
ThreadPool* GetWriterThreadPoolB();
ThreadPool* GetRecorderThreadPool();

// The pool of camera control: one thread with an I/O loop (the serial ports
// are watched on it), made on first use and kept until the process exits,
// whether or not the engine runs.
ThreadPool* GetSerialThreadPool();

}  // namespace vv

#endif  // CORE_VV_VV_THREAD_POOL_H_
