# Quick start: `make run` (demo) and `make test` (everything). Both install what they need.
CMAKE_FLAGS := -G Ninja -DCMAKE_CXX_COMPILER=clang++
RELEASE_DIR := build
TEST_DIR := build-test
JOBS ?= $(shell nproc)

.PHONY: all deps build run test bench format clean

all: build

deps:
	@tools/install-deps.sh

build: deps
	@cmake -S . -B $(RELEASE_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQB_TESTS=OFF >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build
	@tools/make-demo.sh demo $(RELEASE_DIR)/quillbox
	@cd demo && ../tools/run-demo.sh ../$(RELEASE_DIR)/quillbox

test: deps
	@cmake -S . -B $(TEST_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DQB_SANITIZE=ON -DQB_FUZZ=ON >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)
	@cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 900

bench: deps
	@cmake -S . -B build-bench $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release -DQB_TESTS=OFF -DQB_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/*_bench; do echo "== $$b"; $$b; done

format:
	@git ls-files '*.cc' '*.h' | xargs clang-format -i

clean:
	rm -rf $(RELEASE_DIR) $(TEST_DIR) build-bench
