#pragma once
#include <QProcessEnvironment>
#include <QString>

namespace test_support {

// The environment for running this test program again as a child with a
// filter of its own: the test's environment without the sharding a parallel
// run (scripts/asan.sh) gives the parent, which would otherwise leave the
// child only its own share of the filtered tests, often none.
inline QProcessEnvironment child_test_environment() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE"})
    env.remove(QString::fromLatin1(name));
  return env;
}

}  // namespace test_support
