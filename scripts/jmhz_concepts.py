#!/usr/bin/env python3
"""Writes the concept list of the unified monthly report (JHcis.TXT) from the
schemas the authorities publish for it: every element or attribute whose
documentation names an ID "(ID nnnnn)" is a concept, with the documentation's
first line and the last step of its "DS:" path as its name, the element's
name as its XML name, mandatory where the element must occur, and the
documents it belongs to: the monthly report (JMHZ), the employee's
registration (REGZEC) and the employee's deregistration, the same document
with the action 2, which carries of it the identification of the employee,
the employer and the employment and the end of the employment
(DEREGISTRATION below). IDs the program keeps
items under that the schemas do not document are kept from the list given
as the second argument (the list as it stood), flagged as they were there.

    scripts/jmhz_concepts.py <schemas folder> [old JHcis.TXT] > JHcis.TXT
"""
import glob
import re
import sys
import xml.etree.ElementTree as ET

XS = '{http://www.w3.org/2001/XMLSchema}'
PACKAGES = {  # document flag: (folder, files)
    'monthly': ('jmhz-1.4.3.6', '*.xsd'),
    'registration': ('regzec-1.4.0.4', 'REGZEC25.xsd'),
}
VERSION = 'JMHZ 1.4.3.6, REGZEC 1.4.0.4'
# The attributes of REGZEC an employee's deregistration carries: the
# sentence (employee), the person (client, name, birth date), the employer
# (comp), the employment's identifier and dates (job) and the end of the
# employment (unemplcomp with its periods of pension insurance).
DEREGISTRATION = {
    '10014', '10004', '10008', '10005', '10009',
    '10057', '10058', '10051', '10060', '10053', '10054', '10055', '10056',
    '10221', '10222', '10120',
    '10228', '10223', '10224', '10239', '10502', '10225', '10226', '10227',
    '10376', '10525', '10378', '10379', '10377', '10381', '10380', '10530', '10531', '10532', '10533', '10534',
    '10386', '10387',
}


def parse(path):
    raw = open(path, 'rb').read()
    text = raw.decode('utf-16') if raw.startswith(b'\xff\xfe') else raw.decode('utf-8-sig')
    text = re.sub(r'^<\?xml[^>]*\?>', '', text)
    return ET.fromstring(text.encode('utf-8'))


def concepts(files):
    found = {}
    for path in files:
        for el in parse(path).iter():
            if el.tag not in (XS + 'element', XS + 'attribute'):
                continue
            name = el.get('name') or el.get('ref') or ''
            note = el.find(XS + 'annotation')
            if note is None:
                continue
            doc = '\n'.join(d.text or '' for d in note.findall(XS + 'documentation'))
            m = re.search(r'\(ID (\d{5})\)', doc)
            if not m:
                continue
            lines = [l.strip() for l in doc.strip().split('\n') if l.strip()]
            title = re.sub(r'\s*\(ID\s+\d{5}\)\.?', '', lines[0]).strip().rstrip('.')
            path_line = next((l for l in lines if l.startswith('DS:')), '')
            if path_line:
                last = re.sub(r'\s*\(ID\s+\d{5}\)\.?', '', path_line[3:]).split('>')[-1].strip()
                if last and last.lower() not in title.lower():
                    title = f'{title} ({last})'
            title = ' '.join(title.split())
            if el.tag == XS + 'element':
                mandatory = el.get('minOccurs', '1') != '0'
            else:
                mandatory = el.get('use') == 'required'
            known = found.setdefault(m.group(1), {'name': title, 'xml': name, 'mandatory': mandatory})
            known['mandatory'] = known['mandatory'] or mandatory
    return found


def main():
    root = sys.argv[1]
    docs = {flag: concepts(sorted(glob.glob(f'{root}/{folder}/{files}')))
            for flag, (folder, files) in PACKAGES.items()}
    docs['deregistration'] = {cid: c for cid, c in docs['registration'].items() if cid in DEREGISTRATION}
    old = {}
    if len(sys.argv) > 2:
        for line in open(sys.argv[2], encoding='utf-8'):
            if line.startswith('#') or not line.strip():
                continue
            cells = line.rstrip('\n').split('\t')
            old[cells[0]] = cells
    out = [f'# Datový slovník JMHZ podle zveřejněných schémat {VERSION}']
    ids = sorted(set().union(*docs.values()) | set(old))
    for cid in ids:
        in_docs = [docs[f].get(cid) for f in ('monthly', 'registration', 'deregistration')]
        source = next((c for c in in_docs if c), None)
        if source is None:
            out.append('\t'.join(old[cid]))
            continue
        flag = lambda c: '1' if c else ''
        out.append('\t'.join([cid, '', flag(any(c and c['mandatory'] for c in in_docs)), '',
                              flag(in_docs[1]), flag(in_docs[2]), flag(in_docs[0]),
                              source['name'][:200], source['xml'][:64]]))
    sys.stdout.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
