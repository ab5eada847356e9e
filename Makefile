.PHONY: build run test package

build:
	scripts/build

run:
	scripts/run

test:
	scripts/test

package:
	scripts/package
