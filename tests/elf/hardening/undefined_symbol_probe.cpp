// SPDX-License-Identifier: MIT
// Calls a function that nothing defines: linking this must fail.
extern "C" void progname_probe_never_defined();

extern "C" void progname_probe_caller() { progname_probe_never_defined(); }
