// filled by the core tests
