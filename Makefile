# The two commands: `make run` builds and runs the program, `make test`
# builds and runs every test. Everything else is CMake (CMakePresets.json).
.PHONY: run test sanitize build clean

build:
	@test -f build/default/build.ninja || cmake --preset default
	cmake --build --preset default

run: build
	@if [ -x build/default/startup ]; then cd build/default && ./startup $(ARGS); \
	else echo "The terminal front end is not built yet: there is no program to run."; exit 1; fi

test: build
	ctest --preset default

sanitize:
	@test -f build/sanitize/build.ninja || cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize

clean:
	rm -rf build
