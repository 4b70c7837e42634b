#!/usr/bin/env python3
"""Writes the thirteen template matrices of the unified monthly report
(resources/prog/mz8/JMHZ/*.MAT) from the schemas the authorities publish for
it. Every element of the regular employee's form (bezPriznaku) and of the
report level is written in schema order in the builder's line syntax: a
container opens and closes on lines of its own; an element whose
documentation names an ID "(ID nnnnn)" is one line with the placeholder
"> ######## </" and the line "<!--nnnnn-->" after it. An element without an
ID cannot carry a value and is left out. Attributes are not written (only
the root's version is). Of alternative groups of elements the fullest is
written (the person by name and dates rather than by the identifier). Repeated elements appear once; the builder repeats
the children's templates itself.

The document is cut where the builder puts its parts together: the header,
the person's beginning, the primary relation's summary section with the
children of the monthly tax advance and of the annual settlement inserted
between its pieces, the relation's end and the document's end.

    scripts/jmhz_templates.py <schemas folder>/jmhz-1.4.3.6 <output folder>
"""
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET

XS = '{http://www.w3.org/2001/XMLSchema}'
VERSION = '1.4.3.6'
PREFIX = {
    'http://schemas.cssz.cz/JMHZ/podani/1.0': '',
    'http://schemas.cssz.cz/JMHZ/souhrn/1.0': 'so:',
    'http://schemas.cssz.cz/JMHZ/PVPOJ/1.0': 'pvpoj:',
    'http://schemas.cssz.cz/JMHZ/form/1.0': 'form:',
}
FORM = 'bezPriznaku'  # the regular employee's form
CUT = '\0'


def load(folder):
    types, elements, prefixes = {}, {}, {}
    for path in sorted(glob.glob(os.path.join(folder, '*.xsd'))):
        for _, (p, uri) in ET.iterparse(path, events=['start-ns']):
            prefixes.setdefault(p, uri)
        root = ET.parse(path).getroot()
        ns = root.get('targetNamespace')
        for node in root:
            name = node.get('name')
            if node.tag in (XS + 'complexType', XS + 'simpleType'):
                types[(ns, name)] = (node, ns)
            elif node.tag == XS + 'element':
                elements[(ns, name)] = (node, ns)
    return types, elements, prefixes


# Blocks of one shared type whose elements document one ID per block, in
# this order: the employer's discount, the employees' discount and the
# employees' discount in fruit and vegetable growing.
SHARED = {'slevaZamestnavatele': 0, 'slevyZamestnancu': 1, 'slevyZamestnancuOvoZel': 2}


def item_id(node, block=0):
    note = node.find(XS + 'annotation')
    if note is None:
        return None
    doc = ' '.join(d.text or '' for d in note.findall(XS + 'documentation'))
    ids = re.findall(r'\(ID (\d{5})\)', doc)
    return ids[block] if len(ids) > block else (ids[0] if ids else None)


class Writer:
    def __init__(self, types, elements, nsmap):
        self.types, self.elements, self.nsmap = types, elements, nsmap
        self.lines = []

    def qname(self, text, ns):
        if ':' in text:
            p, local = text.split(':', 1)
            return self.nsmap.get(p), local
        return ns, text

    def complex_of(self, node, ns):
        """The complex type of an element, or None for a simple one."""
        inline = node.find(XS + 'complexType')
        if inline is not None:
            return inline, ns
        t = node.get('type')
        if t is None:
            return None
        found = self.types.get(self.qname(t, ns))
        if found and found[0].tag == XS + 'complexType':
            return found
        return None

    def element(self, node, ns, depth, parents):
        if node.get('ref'):
            node, ns = self.elements[self.qname(node.get('ref'), ns)]
        name = node.get('name')
        tag = PREFIX[ns] + name
        pad = '  ' * depth
        complex_type = self.complex_of(node, ns)
        if complex_type is not None and complex_type[0].find(XS + 'simpleContent') is None:
            path = parents + [name]
            self.before_open(path)
            self.lines.append(f'{pad}<{tag}>')
            self.after_open(path)
            self.content(complex_type[0], complex_type[1], depth + 1, path)
            self.before_close(path)
            self.lines.append(f'{pad}</{tag}>')
            self.after_close(path)
            return
        iid = item_id(node, SHARED.get(parents[-1], 0))
        if iid is None:
            return
        self.lines.append(f'{pad}<{tag}> ######## </{tag}>')
        self.lines.append(f'{pad}<!--{iid}-->')

    def content(self, node, ns, depth, parents):
        for child in node:
            if child.tag in (XS + 'sequence', XS + 'choice', XS + 'all'):
                choices = list(child)
                if parents[-1] == 'formularOsoby' and child.tag == XS + 'choice':
                    choices = [c for c in choices if c.get('ref', '').endswith(':' + FORM)]
                elif child.tag == XS + 'choice' and all(c.tag == XS + 'sequence' for c in choices):
                    # Alternative groups (the identifier, or the name and
                    # dates that every employee has): only one may be
                    # written, the fullest.
                    choices = [max(choices, key=len)]
                for particle in choices:
                    if particle.tag == XS + 'element':
                        self.element(particle, ns, depth, parents)
                    elif particle.tag in (XS + 'sequence', XS + 'choice'):
                        wrapper = ET.Element(XS + 'complexType')
                        wrapper.append(particle)
                        self.content(wrapper, ns, depth, parents)
            elif child.tag in (XS + 'complexContent',):
                ext = child.find(XS + 'extension')
                if ext is not None:
                    base = self.types.get(self.qname(ext.get('base'), ns))
                    if base:
                        self.content(base[0], base[1], depth, parents)
                    self.content(ext, ns, depth, parents)

    # Where the builder's parts meet.
    def before_open(self, path):
        if path[-1] == 'souhrnDataZec':
            self.lines.append(CUT)  # end of the relation's beginning
        if path[-2:] == ['zvyhodneniDetiMesic', 'vyzivovaneDeti']:
            self.lines.append(CUT)  # the children list begins

    def after_open(self, path):
        if path[-1] == 'formulareOsob':
            self.lines.append(CUT)  # end of the header
        if path[-2:] == ['zvyhodneniDetiMesic', 'vyzivovaneDeti']:
            self.lines.append(CUT)  # one child follows

    def before_close(self, path):
        if path[-2:] == ['zvyhodneniDetiMesic', 'vyzivovaneDeti']:
            self.lines.append(CUT)  # end of one child

    def after_close(self, path):
        if path[-2:] == ['zvyhodneniDetiMesic', 'vyzivovaneDeti']:
            self.lines.append(CUT)  # end of the children list
        if path[-1] == 'zvyhodneniDetiMesic':
            self.lines.append(CUT)  # end of the fixed part
        if path[-1] == 'souhrnDataZec':
            self.lines.append(CUT)  # end of the primary section
        if path[-1] == 'formularOsoby':
            self.lines.append(CUT)  # end of the relation


def main():
    folder, out = sys.argv[1], sys.argv[2]
    types, elements, nsmap = load(folder)
    w = Writer(types, elements, nsmap)
    podani = 'http://schemas.cssz.cz/JMHZ/podani/1.0'
    decl = ' '.join(f'xmlns:{p.rstrip(":")}="{ns}"' for ns, p in PREFIX.items() if p)
    w.lines.append('<?xml version="1.0" encoding="WINDOWS-1250"?>')
    w.lines.append(f'<jmhz xmlns="{podani}" {decl} verze="{VERSION}">')
    root_type = types[(podani, 'jmhzType')]
    w.content(root_type[0], podani, 1, ['jmhz'])
    w.lines.append('</jmhz>')

    parts = '\n'.join(w.lines).split('\n' + CUT + '\n')
    names = ['mPVhlav.MAT', 'mPVzamA.MAT', 'mPVzamZecA.MAT', 'mPVdetiHlav.MAT', 'mPVdetiStred.MAT',
             'mPVdetiPata.MAT', 'mPVzamProhl.mat', 'RUA+', 'mPVzamC.MAT', 'mPVpata.MAT']
    assert len(parts) == len(names), [p[:60] for p in parts]
    texts = dict(zip(names, parts))
    a = texts['mPVzamA.MAT'].split('\n')
    a.insert(1, '  ' * 3 + '<!--ZAMESTNANEC 1-->')
    texts['mPVzamA.MAT'] = '\n'.join(a)
    # The annual settlement's children: the piece up to the list's opening,
    # one child, the closing tags after the list, the rest.
    rest = texts.pop('RUA+').split('\n')
    opening = next(i for i, l in enumerate(rest) if l.strip() == '<form:vyzivovaneDeti>')
    closing = max(i for i, l in enumerate(rest) if l.strip() == '</form:vyzivovaneDeti>')
    end = closing
    while end + 1 < len(rest) and rest[end + 1].strip().startswith('</'):
        end += 1
    texts['mPVRUA.MAT'] = '\n'.join(rest[:opening + 1])
    texts['mPVRUCdi.MAT'] = '\n'.join(rest[opening + 1:closing])
    texts['mPVRUD.MAT'] = '\n'.join(rest[closing:end + 1])
    texts['mPVzamZecB.MAT'] = '\n'.join(rest[end + 1:])
    os.makedirs(out, exist_ok=True)
    for name, text in texts.items():
        with open(os.path.join(out, name), 'w', encoding='cp1250', newline='\r\n') as f:
            f.write(text.strip('\n') + '\n')


if __name__ == '__main__':
    main()
