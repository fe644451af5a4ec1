#!/usr/bin/env python3
"""Checks the schema `corvane schema` prints with a standard JSON Schema validator: every shipped
scene and template validates, and an enum field refuses a value its enumeration does not name.

Usage: schema_check.py CORVANE CONTENT_DIR. Exits 77 (skipped) without the jsonschema module."""
import json
import pathlib
import subprocess
import sys

try:
    import jsonschema
except ImportError:
    print("schema_check: the Python jsonschema module is not installed; skipped")
    sys.exit(77)


def content_files(root):
    for sub in ("scenes", "templates"):
        for path in sorted((root / sub).rglob("*.json")):
            doc = json.loads(path.read_text(encoding="utf-8"))
            # The build order (scenes/index.json) is a list of names, not a scene.
            if sub == "scenes" and not (isinstance(doc, dict) and "objects" in doc):
                continue
            yield path, doc


def first_enum_field(schema):
    for key, definition in sorted(schema["$defs"].items()):
        if not key.startswith("component."):
            continue
        for field, prop in sorted(definition["properties"].items()):
            if prop.get("x-field-kind") == "enum" and not prop.get("x-list"):
                return key[len("component."):], field, [c["const"] for c in prop["oneOf"]]
    return None


def main():
    program, root = sys.argv[1], pathlib.Path(sys.argv[2])
    printed = subprocess.run([program, "schema"], check=True, capture_output=True, text=True)
    schema = json.loads(printed.stdout)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)

    failures = 0
    checked = 0
    for path, doc in content_files(root):
        checked += 1
        for error in validator.iter_errors(doc):
            failures += 1
            where = "/" + "/".join(str(p) for p in error.absolute_path)
            print(f"{path.relative_to(root)}: {where}: {error.message[:300]}")
    if checked < 10:
        print(f"only {checked} content files found under {root}")
        failures += 1

    found = first_enum_field(schema)
    if found is None:
        print("no enum field in the schema")
        failures += 1
    else:
        type_name, field, values = found

        def scene(value):
            return {"objects": [{"name": "o", "components": [{"type": type_name, field: value}]}]}

        if not validator.is_valid(scene(values[0])):
            print(f"{type_name}.{field}: the named value {values[0]} is refused")
            failures += 1
        if validator.is_valid(scene(max(values) + 1)):
            print(f"{type_name}.{field}: the unnamed value {max(values) + 1} passes")
            failures += 1

    print(f"schema_check: {checked} files, {failures} problems")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
