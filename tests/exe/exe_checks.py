"""The checks of the tests that read the built files back: each prints what it found, and the
test ends with the count."""
passed = failed = 0


def check(condition, message):
    global passed, failed
    if condition:
        passed += 1
        print("ok: " + message)
    else:
        failed += 1
        print("FAIL: " + message)
    return condition


def summary():
    """Prints the count; the exit code: 1 when a check failed."""
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0
