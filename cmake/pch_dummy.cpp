// Carries the shared precompiled headers.
