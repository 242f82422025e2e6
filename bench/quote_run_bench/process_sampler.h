#pragma once
#include <QtGlobal>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace quote_run_bench {

// The threads of this process, by id.
std::set<int> own_thread_ids();

// Samples, on a thread of its own every 100 ms from construction to
// finish(), the program's process and the browser processes below it:
//  - the program's CPU: this process's whole CPU (the browser runtime's own
//    threads in it included) less the threads named as not the program's
//    (the benchmark's fixture server) and less this sampler's own thread;
//  - the browser processes' CPU: what each process below this one used
//    since the sampling began, as last seen;
//  - memory: the sum of the proportional set sizes (Pss) of this process and
//    every process below it, at its highest.
// Sampling on its own thread keeps its reading of /proc off the interface
// thread and out of the program's CPU.
class ProcessSampler {
 public:
  struct Figures {
    double program_cpu_s = 0;
    double browser_cpu_s = 0;
    qint64 peak_pss_kb = 0;
  };

  explicit ProcessSampler(std::set<int> not_the_programs_threads);
  ~ProcessSampler();
  ProcessSampler(const ProcessSampler&) = delete;
  ProcessSampler& operator=(const ProcessSampler&) = delete;

  // Takes a last sample, stops sampling and gives the figures since construction.
  Figures finish();

 private:
  void loop();
  void sample();
  double excluded_cpu_s() const;

  std::set<int> excluded_;
  double process_cpu_start_s_ = 0;
  double excluded_cpu_start_s_ = 0;
  std::map<int, double> browser_cpu_start_s_;  // the processes there when sampling began
  std::map<int, double> browser_cpu_now_s_;
  qint64 peak_pss_kb_ = 0;
  double sampler_cpu_s_ = 0;  // written by the sampler thread as it ends

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool finished_ = false;
  std::thread thread_;
};

}  // namespace quote_run_bench
