# The two commands: `make run` builds and runs the program, `make test`
# builds and runs every test. Everything else is CMake (CMakePresets.json).
.PHONY: run test sanitize build clean web course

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
	@python3 tools/serve_web.py build/default/web $(WEB_PORT)

# The sample course (examples/sample_course) built against the installed
# kit, run in the terminal; IN=dos runs it in DOSBox, IN=web serves its
# page (tools/sample_course.sh).
IN ?= terminal
course: build
	tools/sample_course.sh build/default $(IN)

# CTest's summary names the tests it skipped; the lines after it say why.
test: build
	@ctest --preset default --output-junit tests.xml; status=$$?; \
	  cmake -P tools/skipped_tests.cmake build/default/tests.xml; exit $$status

sanitize:
	@test -f build/sanitize/build.ninja || cmake --preset sanitize
	cmake --build --preset sanitize
	@ctest --preset sanitize --output-junit tests.xml; status=$$?; \
	  cmake -P tools/skipped_tests.cmake build/sanitize/tests.xml; exit $$status

clean:
	rm -rf build
