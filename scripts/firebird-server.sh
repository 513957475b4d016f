#!/usr/bin/env bash
# Sourced by scripts/test.sh: starts Debian's Firebird 3 server on loopback (127.0.0.1:3050)
# for the server tests when it is not running, and exports what the tests need:
#   ZALP_TEST_FB_SERVER=localhost, ZALP_TEST_FB_USER, ZALP_TEST_FB_PASSWORD.
# The SYSDBA password is the one Debian keeps in /etc/firebird/3.0/SYSDBA.password; when that
# file is missing or does not log in (a fresh container), SYSDBA gets the test password
# $ZALP_TEST_FB_PASSWORD (default "zalp-test") through the embedded engine.
# Without a server binary the server tests skip with a message.

_zalp_fb_port_open() {
  (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null
}

_zalp_fb_login() { # password -> 0 when SYSDBA logs in through the server
  local probe
  probe=$(mktemp -d /tmp/zalp-fbprobe.XXXXXX)
  chmod 777 "$probe"
  printf "CREATE DATABASE 'localhost:%s/p.fdb' USER 'SYSDBA' PASSWORD '%s';\n" "$probe" "$1" \
    >"$probe/c.sql"
  isql-fb -q -i "$probe/c.sql" >/dev/null 2>&1
  local rc=$?
  rm -rf "$probe"
  return $rc
}

zalp_firebird_server_start() {
  if ! command -v isql-fb >/dev/null 2>&1 || { [ ! -x /usr/sbin/fbguard ] && [ ! -x /usr/sbin/firebird ]; }; then
    echo "firebird-server: no Firebird server installed; server tests will skip" >&2
    return 0
  fi
  if ! _zalp_fb_port_open; then
    mkdir -p /tmp/firebird /run/firebird3.0 2>/dev/null || true
    if [ -x /usr/sbin/fbguard ]; then
      /usr/sbin/fbguard -daemon -forever -pidfile /tmp/zalp-fbguard.pid >/dev/null 2>&1 || true
    else
      (/usr/sbin/firebird >/dev/null 2>&1 &)
    fi
    for _ in $(seq 1 50); do
      _zalp_fb_port_open && break
      sleep 0.2
    done
  fi
  if ! _zalp_fb_port_open; then
    echo "firebird-server: the server did not start on 127.0.0.1:3050; server tests will skip" >&2
    return 0
  fi
  local password=""
  if [ -r /etc/firebird/3.0/SYSDBA.password ]; then
    password=$(sed -n 's/^ISC_PASSWORD="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' /etc/firebird/3.0/SYSDBA.password)
  fi
  if [ -z "$password" ] || ! _zalp_fb_login "$password"; then
    password=${ZALP_TEST_FB_PASSWORD:-zalp-test}
    local sec=/var/lib/firebird/3.0/system/security3.fdb
    if [ -w "$sec" ]; then
      printf "CREATE OR ALTER USER SYSDBA PASSWORD '%s';\n" "$password" >/tmp/zalp-fbuser.sql
      isql-fb -q -user SYSDBA "$sec" -i /tmp/zalp-fbuser.sql >/dev/null 2>&1 || true
      rm -f /tmp/zalp-fbuser.sql
    fi
    if ! _zalp_fb_login "$password"; then
      echo "firebird-server: cannot log in as SYSDBA; server tests will skip" >&2
      return 0
    fi
  fi
  export ZALP_TEST_FB_SERVER=localhost
  export ZALP_TEST_FB_USER=SYSDBA
  export ZALP_TEST_FB_PASSWORD="$password"
  echo "firebird-server: running on 127.0.0.1:3050"
}
