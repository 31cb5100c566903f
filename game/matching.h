// matching.h: the search for runs, their scoring with the cascade bonus and the level rise, and
// the dealing of a board without runs.
#pragma once

// Called by ResolveMove and DealFreshBoard on a full board: rewrites MatchMarks and movePoints,
// sets vanishPhase to 0 on a find; 1 when a run of three or more was found, else 0.
int FindMatches(void);

// Called by ResolveMove right after a FindMatches that returned 1: adds movePoints and the cascade
// bonus to score (capped at 999999) and raises level by one at most (capped at 20).
void AwardPoints(void);

// Called at window creation and by the Reset command: deals until the board holds no run. The
// callers set vanishPhase back to -1 afterwards.
void DealFreshBoard(void);
