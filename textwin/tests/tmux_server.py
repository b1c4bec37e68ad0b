"""Commands to a test's own tmux server: a new session keeps the server alive when its
sessions end, and is asked again when it met a server on its way out (one whose last
session had just ended)."""
import subprocess
import time


def run_keeping_server(run, args, kw):
    """run(*args, **kw) sends one tmux command and raises CalledProcessError on failure."""
    if args and args[0] == "new-session":
        args = (*args, ";", "set", "-g", "exit-empty", "off")
        for _ in range(19):
            try:
                return run(*args, **kw)
            except subprocess.CalledProcessError:
                time.sleep(0.1)
    return run(*args, **kw)
