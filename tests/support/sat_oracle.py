# Reads a SAT file with python3-ezdxf and prints, per body: lumps, faces,
# double-sided faces, vertices and volume of its mesh, and whether that mesh
# is closed. One line per body: "lumps faces double vertices volume closed".
import sys
from ezdxf.acis import api, entities
from ezdxf.acis.mesh import flat_polygon_faces_from_lump
from ezdxf.render import MeshTransformer, MeshVertexMerger

# Two gaps of ezdxf 0.18 for a lump of several shells (a solid with voids):
# its loader refuses a shell's pointer to the next shell of the lump (it
# wants a record named "next_shell"), and its mesh of a lump takes the first
# shell only. The pointer is taken as a shell's, and each shell is meshed on
# its own, through ezdxf's own mesh of a lump.
_restore_entity = entities.restore_entity


def restore_entity(expected_type, loader, entity_factory):
    if expected_type == "next_shell":
        expected_type = "shell"
    return _restore_entity(expected_type, loader, entity_factory)


entities.restore_entity = restore_entity


def mesh_of(body):
    builder = MeshVertexMerger()
    m = None if body.transform.is_none else body.transform.matrix
    for lump in body.lumps():
        for shell in lump.shells():
            one = entities.Lump()
            one.shell = shell
            for face in flat_polygon_faces_from_lump(one, m):
                builder.add_face(face)
    return MeshTransformer.from_builder(builder)


with open(sys.argv[1], encoding="utf-8") as f:
    bodies = api.load(f.read())
for body in bodies:
    lumps = faces = double = 0
    for lump in body.lumps():
        lumps += 1
        for shell in lump.shells():
            for face in shell.faces():
                faces += 1
                double += 1 if face.double_sided else 0
    d = mesh_of(body).diagnose()
    print(lumps, faces, double, d.n_vertices, repr(d.volume()), 1 if d.is_closed_surface else 0)
