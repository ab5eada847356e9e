.PHONY: build run test

build:
	cmake -S . -B build && cmake --build build -j

run:
	scripts/run

test:
	scripts/test
