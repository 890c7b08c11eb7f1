"""Arrays: broadcasting, each element equal to its scalar call, NaN for an
element out of range, errors="raise", and the GIL released during the loop."""
import fractions
import signal
import subprocess
import sys
import threading
import time

import numpy as np
import pytest

import steamtable


def scalar_fields(call, *args, **kwargs):
    """{field: value} of a scalar call, NaN for a refused one."""
    try:
        return call(*args, **kwargs).dict()
    except ValueError:
        return None


@pytest.mark.parametrize("call, a, b, kwargs", [
    (steamtable.state, [[0.1], [1.0], [30.0]], [300.0, 500.0, 2000.0, 5000.0], {"model": "if97"}),
    (steamtable.superheated, [0.1, 1.0], [[400.0], [700.0], [300.0]], {}),
    (steamtable.ph, 1.0, [2700.0, 3050.0, 100.0], {}),
    (steamtable.wet, [[300.0, 400.0]], [[1000.0], [5000.0]], {}),
])
def test_broadcast_equals_scalar_calls(call, a, b, kwargs):
    r = call(a, b, **kwargs)
    shape = np.broadcast(np.asarray(a), np.asarray(b)).shape
    aa, bb = np.broadcast_arrays(np.asarray(a, float), np.asarray(b, float))
    refused = 0
    for index in np.ndindex(shape):
        one = scalar_fields(call, aa[index], bb[index], **kwargs)
        got = r.dict()
        for name, value in got.items():
            if isinstance(value, dict):  # a nested state
                value = {k: v[index] for k, v in value.items()}
                if one is None:
                    assert all(np.isnan(v) for v in value.values())
                else:
                    np.testing.assert_array_equal(list(value.values()), list(one[name].values()))
                continue
            assert value.shape == shape
            if one is None:
                assert np.isnan(value[index]) or (value.dtype.kind == "i" and value[index] == 0)
            else:
                assert value[index] == one[name] or (np.isnan(value[index]) and np.isnan(one[name]))
        refused += one is None
    assert refused > 0  # every case has an element out of range


def test_if97_saturation_arrays():
    t = np.linspace(280.0, 640.0, 7).reshape(7, 1)
    r = steamtable.sat(T=t, model="if97")
    assert r.t.shape == (7, 1) and r.liquid.h.shape == (7, 1)
    assert r.liquid.region.dtype == np.int32 and (r.liquid.region == 4).all()
    for i in range(7):
        one = steamtable.sat(T=float(t[i, 0]), model="if97")
        assert r.hg[i, 0] == one.hg and r.vapour.s[i, 0] == one.vapour.s


def test_shapes_and_inputs():
    assert steamtable.sat(p=np.empty((0, 3))).t.shape == (0, 3)
    # A strided view reads its own elements.
    p = np.linspace(0.1, 1.0, 10)[::3]
    np.testing.assert_array_equal(steamtable.sat(p=p).t, [steamtable.sat(p=x).t for x in p])
    # A contiguous array off a double's alignment (carved from a byte buffer)
    # is read by copy, never through a misaligned pointer.
    raw = np.zeros(10 * 8 + 1, np.uint8)[1:].view(np.float64)
    raw[:] = np.linspace(400.0, 800.0, 10)
    assert not raw.flags.aligned
    np.testing.assert_array_equal(steamtable.state(1.0, T=raw).h,
                                  steamtable.state(1.0, T=raw.copy()).h)
    # Integers and lists are read as doubles; a 0-d array gives a scalar result.
    assert steamtable.sat(p=[1]).t[0] == steamtable.sat(p=np.array(1.0)).t == steamtable.sat(p=1).t
    with pytest.raises(ValueError, match=r"shapes of p \(2,\) and T \(3,\) do not broadcast"):
        steamtable.state([1.0, 2.0], T=[400.0, 500.0, 600.0])


def test_errors_raise_names_the_first_bad_element():
    p = np.array([[0.1, 1.0, 1.0], [1.0, 30.0, 40.0]])
    message = None
    try:
        steamtable.sat(p=30.0)
    except ValueError as e:
        message = str(e)
    with pytest.raises(ValueError) as raised:
        steamtable.sat(p=p, errors="raise")
    assert str(raised.value) == "element (1, 1): " + message
    r = steamtable.sat(p=p)
    assert np.isnan(r.t[1, 1:]).all() and not np.isnan(r.t[:, 0]).any()


def test_python_runs_while_an_array_call_is_in_progress():
    """The loop reads its input array in place, element after element, so
    the main thread overwrites the pressures while a worker thread's call is
    running. Had the call held the GIL, the overwrite (a Python statement)
    could land only wholly before or wholly after the loop, and every
    element would come from one pressure; only with the GIL released can the
    first elements come from the old pressure and the last from the new. An
    attempt whose overwrite landed before the loop began or after it ended is
    made again: no timing can make the test pass with the GIL held.
    (The two threads race on plain doubles, on purpose.)"""
    old, new = 1.0, 2.0
    t_old, t_new = steamtable.sat(p=old).t, steamtable.sat(p=new).t
    for _ in range(5):
        p = np.full(400_000, old)
        calling = threading.Event()
        done = {}

        def work():
            calling.set()
            done["t"] = steamtable.sat(p=p).t

        worker = threading.Thread(target=work)
        worker.start()
        calling.wait()
        # Time for the loop to begin: woken as the call lets the GIL go, this
        # thread could otherwise take the worker's core before its first read.
        time.sleep(0.02)
        p[:] = new
        worker.join()
        t = done["t"]
        assert np.isin(t, [t_old, t_new]).all()
        if t[0] == t_old and t[-1] == t_new:
            return
    pytest.fail("the main thread never ran while an array call was in progress")


@pytest.mark.parametrize("value, what", [
    ("100", "not str"), (" 1e2 ", "not str"), (b"100", "not bytes"), (True, "not bool"),
    (np.bool_(True), "not bool_"), ([True, False], "not a sequence of bool"),
    (1 + 0j, "not complex"), (np.complex128(1.0), "not complex128"),
    (np.array([1.0 + 1j]), "not an array of complex128"),
    (np.datetime64("2020-01-01"), "not datetime64"),
    (np.array(["2020-01-01"], dtype="M8[D]"), "not an array of datetime64"),
    (np.timedelta64(1, "s"), "not timedelta64"),
    (np.zeros(2, dtype=[("p", float)]), r"not an array of \[\('p', '<f8'\)\]"),
    (np.array([1.0, "1"], dtype=object), "not an array of object holding str"),
    ([1.0, None], "not a sequence of object holding NoneType"),
    (object(), "not object"),
])
@pytest.mark.parametrize("call, name", [
    (lambda v: steamtable.state(v, T=500.0), "p"),
    (lambda v: steamtable.state(1.0, h=v), "h"),
    (lambda v: steamtable.sat(T=v, model="if97"), "T"),
    (lambda v: steamtable.wet([300.0, 310.0], v), "h"),
])
def test_inputs_that_are_no_real_numbers_are_refused(call, name, value, what):
    with pytest.raises(TypeError, match=f"^{name} must be a real number or an array of real "
                                        f"numbers, {what}"):
        call(value)


@pytest.mark.parametrize("value", [
    np.int8(1), np.uint64(1), np.float16(1.0), np.float32(1.0), np.longdouble(1.0),
    np.array([1], dtype=np.int16), np.array([1.0], dtype=object),
    np.array([fractions.Fraction(1)], dtype=object), [np.float32(1.0)],
])
def test_real_integers_and_floats_of_any_kind_are_read(value):
    r = steamtable.state(value, T=500.0)
    assert np.all(r.p == 1.0) and np.all(r.h == steamtable.state(1.0, T=500.0).h)


INTERRUPTED = r"""
import signal, sys, time
import numpy as np
import steamtable
h = np.full(N, 3000.0)
start = time.monotonic()
steamtable.state(1.0, h=h[:N // 10], model="if97", threads=1)
sys.stdout.write(f"calling {time.monotonic() - start}\n")
sys.stdout.flush()
start = time.monotonic()
try:
    r = steamtable.state(1.0, h=h, model="if97", threads=1)
except KeyboardInterrupt:
    print("interrupted", time.monotonic())
else:
    print("finished", time.monotonic() - start)
"""


def test_ctrl_c_ends_a_long_array_call():
    """SIGINT a little after a long call began: KeyboardInterrupt comes
    before the loop could have done a tenth of its work, and no result is
    bound. The time of a tenth is measured just before, in the same process,
    so that the bound stretches with the machine's load (the sanitizer build
    on a loaded machine is many times slower). On one thread, so that the
    call is long however many cores the machine has."""
    n = 10_000_000
    with subprocess.Popen([sys.executable, "-c", INTERRUPTED.replace("N", str(n))],
                          stdout=subprocess.PIPE, text=True) as child:
        try:
            calling, tenth = child.stdout.readline().split()
            assert calling == "calling"
            tenth = float(tenth)
            time.sleep(0.3)
            sent = time.monotonic()
            child.send_signal(signal.SIGINT)
            outcome, when = child.stdout.readline().split()
            assert child.wait(timeout=60) == 0
        finally:
            child.kill()
    assert tenth > 0.2, "the loop is too quick for this test to tell anything"
    assert outcome == "interrupted"
    # Left alone the call would run about nine tenths more.
    latency = float(when) - sent
    assert latency < tenth, (latency, tenth)
