#pragma once

#include "CliArgs.h"

// The word that starts the tool as a batch worker: the worker's number and
// the number of workers follow, then the batch command line as given.
#define BatchWorkerWord "--batch-worker"

int BatchCommand(const TCliArgs &AArgs);
// Calculates rows AFirst, AFirst + AStep, ... and prints one record a line.
int BatchWorker(int AFirst, int AStep, const TCliArgs &AArgs);
