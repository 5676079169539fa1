#!/bin/busybox sh
# The guest's init: the course's programs on the Linux console (tty1), run
# one at a time when the host asks over the serial console. The host sends
# "run [ARGUMENTS]"; the answer is one line,
#   @@ ENDED <status> MODES <same|changed>
# with the exit status a shell sees and whether tty1's modes (stty -g)
# after the run are those before it; the program's standard error follows
# as "@@ STDERR <line>" lines. "@@ READY" says the next command may come.
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
export TERM=linux HOME=/
stty -echo
echo "@@ READY"
while read -r command arguments; do
  [ "$command" = run ] || continue
  before=$(stty -g </dev/tty1)
  # A session of its own with tty1 as its terminal, as a login gives it.
  (cd /course && exec setsid -c ./startup $arguments) </dev/tty1 >/dev/tty1 \
    2>/tmp/stderr
  status=$?
  after=$(stty -g </dev/tty1)
  [ "$before" = "$after" ] && modes=same || modes=changed
  echo "@@ ENDED $status MODES $modes"
  sed 's/^/@@ STDERR /' /tmp/stderr
  echo "@@ READY"
done
