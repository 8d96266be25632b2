# Quick start: `make run` (demo) and `make test` (everything). Both install what they need.
CMAKE_FLAGS := -G Ninja -DCMAKE_CXX_COMPILER=clang++
RELEASE_DIR := build
TEST_DIR := build-test
GCC_DIR := build-gcc
GCC_FLAGS := -G Ninja -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Release -DQB_WERROR=ON \
  -DQB_TESTS=ON -DQB_BENCH=ON
JOBS ?= $(shell nproc)

.PHONY: all deps build run demo-reset test bench format format-check clean install uninstall

# Installing: `make install PREFIX=/usr DESTDIR=/tmp/pkg`; the data folder is compiled in.
PREFIX ?= /usr/local
DESTDIR ?=
INSTALLED := $(DESTDIR)$(PREFIX)/bin/quillbox \
  $(DESTDIR)$(PREFIX)/share/quillbox/QUILLBXD.IDX $(DESTDIR)$(PREFIX)/share/quillbox/QUILLBXD.HLP \
  $(DESTDIR)$(PREFIX)/share/man/man1/quillbox.1

all: build

deps:
	@tools/install-deps.sh

build: deps
	@cmake -S . -B $(RELEASE_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQB_TESTS=OFF >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build
	@tools/make-demo.sh demo $(RELEASE_DIR)/quillbox
	@cd demo && ../tools/run-demo.sh ../$(RELEASE_DIR)/quillbox

# The demo made afresh: its catalogue, labels and settings as `make run` first made them.
demo-reset: deps
	@rm -rf demo
	@tools/make-demo.sh demo $(RELEASE_DIR)/quillbox
	@echo "demo/ made afresh"

# The sources must be formatted; the clang sanitizer build runs the tests; a g++ build of
# everything (its output in $(GCC_DIR)/build.log) is compiled alongside it to keep both
# compilers warning-free.
test: deps format-check
	@cmake -S . -B $(TEST_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DQB_SANITIZE=ON -DQB_FUZZ=ON \
	  -DQB_WERROR=ON >/dev/null
	@cmake -S . -B $(GCC_DIR) $(GCC_FLAGS) >/dev/null
	@cmake --build $(GCC_DIR) -j $(JOBS) >$(GCC_DIR)/build.log 2>&1 & gcc=$$!; \
	  cmake --build $(TEST_DIR) -j $(JOBS); clang=$$?; \
	  wait $$gcc || { cat $(GCC_DIR)/build.log; echo "g++ build failed: $(GCC_DIR)/build.log"; \
	                  exit 1; }; \
	  exit $$clang
	@cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 900

install: deps
	@cmake -S . -B $(RELEASE_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQB_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)
	@DESTDIR=$(DESTDIR) cmake --install $(RELEASE_DIR)

uninstall:
	rm -f $(INSTALLED)
	-rmdir $(DESTDIR)$(PREFIX)/share/quillbox 2>/dev/null

bench: deps
	@cmake -S . -B build-bench $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release -DQB_TESTS=OFF -DQB_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/*_bench; do echo "== $$b"; $$b; done

format:
	@git ls-files '*.cc' '*.h' | xargs clang-format -i

format-check: deps
	@git ls-files '*.cc' '*.h' | xargs clang-format --dry-run -Werror

clean:
	rm -rf $(RELEASE_DIR) $(TEST_DIR) $(GCC_DIR) build-bench
