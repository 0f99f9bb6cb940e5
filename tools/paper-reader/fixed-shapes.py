#!/usr/bin/python3
"""Rewrites the paper lane's ONNX models into forms OpenCV 4.6's DNN importer runs.

Usage: fixed-shapes.py ASSETS OUTPUT WIDTH...

- The detector: each Clip node's min and max inputs become attributes (OpenCV reads only those).
- The recogniser, once per WIDTH: its input fixed to 1x3x48xWIDTH, every shape computation folded into constants,
  and the constants that broadcast over a sequence widened to its full shape (OpenCV 4.6 broadcasts only channels).
The keys file is copied beside them as keys.txt. Each model is written to a temporary name and then renamed.
"""
import os
import shutil
import sys

import numpy as np
import onnx
from onnx import helper, numpy_helper, shape_inference

NUMPY_TYPES = {1: np.float32, 6: np.int32, 7: np.int64, 9: np.bool_, 11: np.float64}


def attribute(node, name, default=None):
    for found in node.attribute:
        if found.name == name:
            return helper.get_attribute_value(found)
    return default


def constants_to_initializers(graph):
    for node in [n for n in graph.node if n.op_type == "Constant"]:
        tensor = node.attribute[0].t
        tensor.name = node.output[0]
        graph.initializer.append(tensor)
        graph.node.remove(node)


def initializers(graph):
    return {i.name: numpy_helper.to_array(i) for i in graph.initializer}


def clip_attributes(graph):
    known = initializers(graph)
    for node in graph.node:
        if node.op_type == "Clip" and len(node.input) > 1:
            low = float(known[node.input[1]]) if node.input[1] else -3.4e38
            high = float(known[node.input[2]]) if len(node.input) > 2 and node.input[2] else 3.4e38
            del node.input[1:]
            node.attribute.extend([helper.make_attribute("min", low), helper.make_attribute("max", high)])


def evaluate(node, values):
    op = node.op_type
    if op == "Cast":
        return values[0].astype(NUMPY_TYPES[attribute(node, "to")])
    if op == "Slice":
        starts, ends, axes = attribute(node, "starts"), attribute(node, "ends"), attribute(node, "axes")
        if starts is None:
            starts, ends = list(values[1]), list(values[2])
            axes = list(values[3]) if len(values) > 3 else list(range(len(starts)))
        cut = [slice(None)] * values[0].ndim
        for start, end, axis in zip(starts, ends, axes):
            cut[axis] = slice(int(start), int(min(end, 2**62)))
        return values[0][tuple(cut)]
    if op == "Concat":
        return np.concatenate([np.atleast_1d(v) for v in values], axis=attribute(node, "axis"))
    if op == "Unsqueeze":
        return np.expand_dims(values[0], tuple(attribute(node, "axes")))
    if op == "Squeeze":
        return np.squeeze(values[0], tuple(attribute(node, "axes")))
    if op == "Gather":
        return np.take(values[0], values[1], axis=attribute(node, "axis", 0))
    if op in ("Mul", "Add", "Sub"):
        act = {"Mul": np.multiply, "Add": np.add, "Sub": np.subtract}[op]
        return act(values[0], values[1]).astype(values[0].dtype)
    return None


def known_shapes(model):
    shapes = {}
    inferred = shape_inference.infer_shapes(model).graph
    for info in list(inferred.value_info) + list(inferred.input):
        if info.type.tensor_type.HasField("shape"):
            dims = info.type.tensor_type.shape.dim
            shapes[info.name] = [d.dim_value if d.HasField("dim_value") else 0 for d in dims]
    return shapes


def fold_shapes(model):
    """Replaces Shape nodes of known inputs, and whatever then has only constant inputs, by constants."""
    graph = model.graph
    changed = True
    while changed:
        changed = False
        shapes = known_shapes(model)
        values = initializers(graph)
        kept = []
        for node in graph.node:
            value = None
            if node.op_type == "Shape":
                shape = shapes.get(node.input[0])
                if shape and all(shape):
                    value = np.array(shape, dtype=np.int64)
            elif all(name in values for name in node.input if name):
                value = evaluate(node, [values[name] for name in node.input if name])
            if value is None:
                kept.append(node)
                continue
            graph.initializer.append(numpy_helper.from_array(np.asarray(value), node.output[0]))
            values[node.output[0]] = value
            changed = True
        del graph.node[:]
        graph.node.extend(kept)


def widen_sequence_constants(model):
    graph = model.graph
    shapes = known_shapes(model)
    values = initializers(graph)
    for node in graph.node:
        if node.op_type not in ("Mul", "Add", "Sub", "Div") or len(node.input) != 2:
            continue
        for side in (0, 1):
            constant, other = node.input[side], node.input[1 - side]
            shape = shapes.get(other)
            if constant in values and shape and len(shape) == 3 and values[constant].size > 1:
                full = np.broadcast_to(values[constant], shape).astype(values[constant].dtype).copy()
                name = constant + "." + node.name
                graph.initializer.append(numpy_helper.from_array(full, name))
                node.input[side] = name


def fix_input(model, dims):
    for dim, value in zip(model.graph.input[0].type.tensor_type.shape.dim, dims):
        dim.ClearField("dim_param")
        dim.dim_value = value


def save(model, path):
    partial = path + ".part"
    onnx.save(model, partial)
    os.replace(partial, path)


def main():
    assets, output = sys.argv[1], sys.argv[2]
    widths = [int(w) for w in sys.argv[3:]]
    os.makedirs(output, exist_ok=True)

    detector = onnx.load(os.path.join(assets, "ch_PP-OCRv4_det_infer.onnx"))
    constants_to_initializers(detector.graph)
    clip_attributes(detector.graph)
    save(detector, os.path.join(output, "det.onnx"))

    for width in widths:
        recogniser = onnx.load(os.path.join(assets, "ch_PP-OCRv4_rec_infer.onnx"))
        constants_to_initializers(recogniser.graph)
        clip_attributes(recogniser.graph)
        fix_input(recogniser, [1, 3, 48, width])
        fold_shapes(recogniser)
        widen_sequence_constants(recogniser)
        save(recogniser, os.path.join(output, "rec-%d.onnx" % width))

    # Last, and whole: the build takes the keys file for the sign that the folder is complete.
    keys = os.path.join(output, "keys.txt")
    shutil.copyfile(os.path.join(assets, "ppocr_keys_v1.txt"), keys + ".part")
    os.replace(keys + ".part", keys)


if __name__ == "__main__":
    main()
