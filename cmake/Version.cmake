# The one version every program prints for --version and the packages carry.
set(BIRDS_VERSION 1.0.0)
add_compile_definitions(BIRDS_VERSION="${BIRDS_VERSION}")
