// Sines and cosines by whole degree, 360 entries each.
#pragma once

extern double* sineTable;
extern double* cosineTable;

double* BuildSineTable();
double* BuildCosineTable();
// Frees both tables and sets them to null (at shutdown).
void ReleaseTrigTables();
