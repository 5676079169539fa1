# The two commands: `make run` builds and runs the program, `make test`
# builds and runs every test. Everything else is CMake (CMakePresets.json).
.PHONY: run test sanitize build clean web

build:
	@test -f build/default/build.ninja || cmake --preset default
	cmake --build --preset default

# The program runs in the build folder, beside the stand-in MENUDOS.TBC.
run:
	@test -f build/default/build.ninja || cmake --preset default
	cmake --build --preset default --target startup menu_module
	cd build/default && ./startup $(ARGS)

# The web page, served from this machine only (WEB_PORT, 8000 unless set).
WEB_PORT ?= 8000
web:
	@test -f build/default/build.ninja || cmake --preset default
	cmake --build --preset default --target web
	@echo "The course in a web page: http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	python3 -m http.server --bind 127.0.0.1 --directory build/default/web $(WEB_PORT)

test: build
	ctest --preset default

sanitize:
	@test -f build/sanitize/build.ninja || cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize

clean:
	rm -rf build
