#pragma once
// Whether the databases that TestDatabase makes from now on have forced writes on: every commit
// waits until its pages are on the disk, as on a shop's database, where a commit costs
// milliseconds. Off by default, which tests want (throw-away files, much faster). Every benchmark
// program turns it on before main (BenchForcedWrites.cpp, linked by norvane_add_bench), so that a
// save and its by-hand statements commit as they would at the shop.
namespace plat::test {

void setForcedWritesForNewDatabases(bool on);

}  // namespace plat::test
