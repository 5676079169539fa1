# The two commands: `make run` builds and runs the program, `make test`
# builds and runs every test. Everything else is CMake (CMakePresets.json).
.PHONY: run test sanitize build clean

build:
	@test -f build/default/build.ninja || cmake --preset default
	cmake --build --preset default

# The program runs in the build folder, beside the stand-in MENUDOS.TBC.
run:
	@test -f build/default/build.ninja || cmake --preset default
	cmake --build --preset default --target startup menu_module
	cd build/default && ./startup $(ARGS)

test: build
	ctest --preset default

sanitize:
	@test -f build/sanitize/build.ninja || cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize

clean:
	rm -rf build
