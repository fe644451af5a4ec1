#pragma once
// `corvane campaign`: for each seed, plays the whole campaign as a player would, from a fresh
// install through the menus, retrying a lost level, each attempt its own child process starting
// from the save the one before left; writes OUT/campaign.csv and OUT/campaign.svg, a table on
// stdout and progress on stderr.
#include "app/headless/options.h"

namespace corvane::app {

// 0 when every journey reached its end (the last level won, or a level given up after the most
// attempts), 1 when any broke (a run crashed, timed out or played another level), 2 when the
// campaign itself could not go on (an output it cannot write); 128 + the signal when SIGTERM or
// SIGINT stopped it (the files then hold the attempts that ended).
int run_campaign(const Options& options);

}  // namespace corvane::app
