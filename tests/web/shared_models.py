"""The real-world models beside the project (../shared/models, or the folder
TERVOK_SHARED_MODELS names), for the tests of the page. A case whose model
is absent is left out, and the test says so; under CI (CI set, as CI=true)
an absent model fails the test, since CI runs every case."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
MODELS = os.environ.get("TERVOK_SHARED_MODELS") or os.path.join(HERE, "..", "..", "..", "shared",
                                                                "models")


def shared_model(name):
    """The path of the real-world model NAME, or None where it is absent."""
    path = os.path.join(MODELS, name)
    if os.path.isfile(path):
        return path
    if os.environ.get("CI"):
        raise SystemExit("FAILED: the real-world model %s is absent from %s, and CI runs every "
                         "case (put it there or name the folder in TERVOK_SHARED_MODELS)"
                         % (name, MODELS))
    return None
