# Sourced by the build scripts: every build of the tests they make compiles
# each folder's sources a few at a time as one source (CMake's unity build),
# so the headers are read once for many sources, which takes a fraction of
# the processor time. A build configured without it (the program's build of
# scripts/run.sh, which scripts/test.sh makes too, or a developer's own)
# compiles every source alone, so a source that includes too little still
# fails there.
unity=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8)
