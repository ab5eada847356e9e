.PHONY: build run test package

build:
	cmake -S . -B build && cmake --build build -j

run:
	scripts/run

test:
	scripts/test

package:
	scripts/package
