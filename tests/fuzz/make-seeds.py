#!/usr/bin/env python3
# Writes the seed inputs of the fuzz targets into corpus/<target>/seed-*: small valid files of each kind, made with
# Python's own zip and property-list writers. Run by hand after changing it; inputs the fuzzer found stay.
import datetime
import json
import pathlib
import plistlib
import zipfile
import io

corpus = pathlib.Path(__file__).resolve().parent / "corpus"


def seed(target, name, data):
    folder = corpus / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / ("seed-" + name)).write_bytes(data.encode() if isinstance(data, str) else data)


def zipped(entries, stored=()):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as archive:
        for name, data in entries.items():
            entry = zipfile.ZipInfo(name, date_time=(2024, 3, 1, 10, 0, 0))
            entry.compress_type = zipfile.ZIP_STORED if name in stored else zipfile.ZIP_DEFLATED
            archive.writestr(entry, data)
    return buffer.getvalue()


# An archive twice: as written by most tools, and with every entry stored, whose XML the fuzzer can change directly.
def zip_seeds(target, name, entries, stored=()):
    seed(target, name, zipped(entries, stored))
    seed(target, "stored-" + name, zipped(entries, stored=entries.keys()))


# Zip archives and the readers built on them.
seed("ZipReaderFuzz", "listing.zip", zipped({
    "Holiday/IMG_2041.jpg": b"\xff\xd8\xff\xe0 not really a picture",
    "Holiday/notes.txt": "Beach, day two.\n" * 20,
    "__MACOSX/Holiday/._notes.txt": b"\x00\x05\x16\x07",
    "Holiday/": b"",
}, stored={"Holiday/IMG_2041.jpg"}))
seed("ZipReaderFuzz", "empty.zip", zipped({}))

zip_seeds("OfficeFuzz", "letter.docx", {
    "[Content_Types].xml": '<?xml version="1.0"?><Types/>',
    "word/document.xml": '<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="w"><w:body>'
                         '<w:p><w:r><w:t>Invoice 2024-117</w:t></w:r></w:p>'
                         '<w:p><w:r><w:t>Customer:</w:t><w:tab/><w:t xml:space="preserve">ACME &amp; Sons</w:t>'
                         '<w:br/><w:t>Total &#8364; 120.00</w:t></w:r></w:p></w:body></w:document>',
})
zip_seeds("OfficeFuzz", "sheet.xlsx", {
    "xl/sharedStrings.xml": '<sst><si><t>Item</t></si><si><t>Price</t></si><si><r><t>Tea</t></r></si></sst>',
    "xl/worksheets/sheet1.xml": '<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c>'
                                '<c r="B1" t="s"><v>1</v></c></row><row r="2"><c t="s"><v>2</v></c><c><v>3.5</v></c>'
                                '<c t="inlineStr"><is><t>loose</t></is></c><c/></row></sheetData></worksheet>',
    "xl/worksheets/sheet10.xml": '<worksheet><sheetData><row><c><v>10</v></c></row></sheetData></worksheet>',
})
zip_seeds("OfficeFuzz", "slides.pptx", {
    "ppt/slides/slide1.xml": '<p:sld><p:txBody><a:p><a:r><a:t>Quarterly review</a:t></a:r></a:p>'
                             '<a:p><a:r><a:t>Sales &lt;up&gt;</a:t></a:r></a:p></p:txBody></p:sld>',
    "ppt/slides/slide2.xml": '<p:sld><a:t>Thanks</a:t></p:sld>',
})

zip_seeds("OpenDocumentFuzz", "minutes.odt", {
    "mimetype": "application/vnd.oasis.opendocument.text",
    "content.xml": '<?xml version="1.0"?><office:document-content><office:body><office:text>'
                   '<text:h text:outline-level="1">Minutes</text:h><text:p>Present: <text:span>Ann</text:span>'
                   '<text:s/>and Bo</text:p><text:p/></office:text></office:body></office:document-content>',
}, stored={"mimetype"})

zip_seeds("PassFuzz", "boarding.pkpass", {
    "pass.json": json.dumps({
        "formatVersion": 1, "organizationName": "SkyBridge Airlines", "description": "Boarding pass",
        "logoText": "SkyBridge", "relevantDate": "2024-05-01T08:30+02:00",
        "boardingPass": {
            "transitType": "PKTransitTypeAir",
            "headerFields": [{"key": "gate", "label": "Gate", "value": "B12"}],
            "primaryFields": [{"key": "from", "label": "Zurich", "value": "ZRH"},
                              {"key": "to", "label": "Lisbon", "value": "LIS"}],
            "secondaryFields": [{"key": "name", "label": "Passenger", "value": "Ann Example"}],
            "auxiliaryFields": [{"key": "seat", "label": "Seat", "value": 14}],
            "backFields": [{"key": "terms", "label": "Terms", "value": "None."}],
        },
    }),
    "icon.png": b"\x89PNG\r\n\x1a\n",
})
zip_seeds("PassFuzz", "coupon.pkpass", {
    "pass.json": json.dumps({"organizationName": "Corner Cafe", "description": "Coupon",
                             "coupon": {"primaryFields": [{"key": "offer", "label": "Any drink", "value": "50%"}]}}),
})

zip_seeds("BookFuzz", "story.epub", {
    "mimetype": "application/epub+zip",
    "META-INF/container.xml": '<?xml version="1.0"?><container version="1.0"><rootfiles>'
                              '<rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/>'
                              '</rootfiles></container>',
    "OEBPS/content.opf": '<?xml version="1.0"?><package version="3.0"><metadata>'
                         '<dc:title>The Long Walk</dc:title><dc:creator>Ann Example</dc:creator></metadata>'
                         '<manifest><item id="cover" href="cover.xhtml" media-type="application/xhtml+xml"/>'
                         '<item id="c1" href="text/chapter1.xhtml" media-type="application/xhtml+xml"/></manifest>'
                         '<spine><itemref idref="c1"/><itemref idref="cover"/></spine></package>',
    "OEBPS/text/chapter1.xhtml": '<html><head><title>One</title><style>p{}</style></head>'
                                 '<body><h1>Chapter One</h1><p>It was a long walk &amp; a short night.</p></body></html>',
    "OEBPS/cover.xhtml": '<html><body><p>Cover</p></body></html>',
}, stored={"mimetype"})

# Property lists.
page = ("<html><head><title>Train times &amp; fares</title><script>var x = '<p>';</script></head>"
        "<body><h1>Fares</h1><p>Zurich&nbsp;to Bern: CHF 52</p></body></html>")
archive = {"WebMainResource": {"WebResourceData": page.encode(), "WebResourceMIMEType": "text/html",
                               "WebResourceTextEncodingName": "UTF-8", "WebResourceURL": "https://example.org/fares",
                               "WebResourceFrameName": ""},
           "WebSubresources": [{"WebResourceData": b"body{}", "WebResourceURL": "https://example.org/s.css"}]}
seed("WebArchiveFuzz", "page.webarchive", plistlib.dumps(archive, fmt=plistlib.FMT_BINARY))
seed("WebArchiveFuzz", "page-xml.webarchive", plistlib.dumps(archive, fmt=plistlib.FMT_XML))
utf16 = {"WebMainResource": {"WebResourceData": page.replace("Fares", "Tarife für Zürich").encode("utf-16"),
                             "WebResourceTextEncodingName": "utf-16"}}
seed("WebArchiveFuzz", "page-utf16.webarchive", plistlib.dumps(utf16, fmt=plistlib.FMT_BINARY))

when = datetime.datetime(2024, 2, 29, 23, 59, 58)
every_type = {"text": "Rechnung für März – 東京", "ascii": "plain", "empty": "", "integers": [0, -1, 300, 2**63 - 1],
              "reals": [0.1, -2.5, 1e300], "flags": [True, False], "when": when, "data": b"\x00\x01\xff binary",
              "nested": {"deeper": {"list": [{}, b"", [when]]}}}
seed("PropertyListFuzz", "every-type.plist", plistlib.dumps(every_type, fmt=plistlib.FMT_BINARY))
cache = {"engine": 8, "entries": {"2049:1234567": {
    "size": 52311, "modified": when, "path": "/home/ann/Downloads/scan.pdf",
    "content": {"text": "Invoice 2024-117", "imageLabels": ["document"], "imageHints": [], "faceCount": 0,
                "largestFace": 0.0, "scanned": True, "headings": ["INVOICE"], "wordsMissed": False, "spoken": [],
                "heard": False, "heardAll": False, "goodFrames": [], "stillness": 0.0, "chapters": [],
                "subtitles": "", "taken": when, "pageCount": 2,
                "codes": [{"kind": "swissQR", "amount": 120.5, "currency": "CHF", "date": when}]}}}}
seed("PropertyListFuzz", "content-cache.plist", plistlib.dumps(cache, fmt=plistlib.FMT_BINARY))
seed("PropertyListFuzz", "shared.plist", plistlib.dumps([["same"] * 3, ["same"] * 3, {"k": "same"}],
                                                        fmt=plistlib.FMT_BINARY))
seed("XmlPropertyListFuzz", "every-type.plist", plistlib.dumps(every_type, fmt=plistlib.FMT_XML))
seed("XmlPropertyListFuzz", "markup.plist",
     '<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
     '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n<plist version="1.0"><!-- a </dict> comment --><dict>\n'
     '<key>empty</key><array/><key>spaced</key><array />\n<key>cdata</key><string><![CDATA[<dict>]]></string>\n'
     '<key>when</key><date>2024-02-29T23:59:58Z</date><key>n</key><integer>-7</integer><key>r</key><real>0.5</real>'
     '<key>d</key><data>AAH/</data><key>t</key><true/></dict ></plist>')

# Mail.
seed("MailFuzz", "plain.eml",
     "From: \"Ann Example\" <ann@example.org>\r\nTo: bo@example.com\r\nSubject: =?UTF-8?B?UmVjaG51bmcgZsO8cg==?= "
     "=?utf-8?q?M=C3=A4rz?=\r\n\tfolded\r\nDate: Fri, 1 Mar 2024 10:00:00 +0100\r\nContent-Type: text/plain; "
     "charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\nHello Bo,=0D=0Athe invoice is attached =\r\n"
     "soft break. Total =E2=82=AC 120.\r\n")
boundary = "b1_outer"
seed("MailFuzz", "multipart.eml",
     "From: Billing <noreply@shop.example.com>\nSubject: Your receipt\nMIME-Version: 1.0\nContent-Type: "
     "multipart/mixed; boundary=\"" + boundary + "\"\n\n--" + boundary + "\nContent-Type: multipart/alternative; "
     "boundary=inner\n\n--inner\nContent-Type: text/plain\n\nThanks for your order.\n--inner\nContent-Type: "
     "text/html\nContent-Transfer-Encoding: base64\n\nPGh0bWw+PGJvZHk+PHA+VGhhbmtzITwvcD48L2JvZHk+PC9odG1sPg==\n"
     "--inner--\n--" + boundary + "\nContent-Type: application/pdf\nContent-Disposition: attachment; "
     "filename=receipt.pdf\n\nJVBERi0=\n--" + boundary + "--\n")
message = "From: ann@example.org\nSubject: Short\n\nBody text.\n"
seed("MailFuzz", "message.emlx", str(len(message)) + "\n" + message +
     plistlib.dumps({"flags": 8590195713}, fmt=plistlib.FMT_XML).decode())

# RTF.
seed("RtfFuzz", "letter.rtf",
     r"{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss Helvetica;}}{\colortbl;\red0\green0\blue0;}"
     r"{\*\generator Example Writer;}{\info{\title Hidden}}\f0\fs24 Rechnung f\'fcr M\'e4rz\par"
     r"\pard Total:\tab \u8364?120\emdash paid\line next\cell cell\row{\field{\*\fldinst HYPERLINK x}{\fldrslt link}}"
     r"{\pict\pngblip 89504e47}\uc2\u26481\'93\'8c end\bin4 abcd\par}")
seed("RtfFuzz", "cp1251.rtf", r"{\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2 {\b bold}\~\-\_\{\}\\}")
seed("RtfFuzz", "cut.rtf", r"{\rtf1 {\*\unknown skipped} text cut sh")

# Web pages.
seed("HtmlFuzz", "page.html",
     "<!DOCTYPE html><html><head><title>T</title><style>p{color:red}</style></head><body>"
     "<script type=\"x\">if (a < b) { document.write('<p>') }</script><h1>Heading</h1>"
     "<p>One&nbsp;two &amp; three<br>four</p><ul><li>&#8226; item</li></ul><!-- comment --></body></html>")
seed("HtmlFuzz", "utf16.html", "\ufeff<p>Zürich</p>".encode("utf-16-le"))

# Calendars and contacts.
seed("CalendarFuzz", "event.ics",
     "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nSUMMARY;LANGUAGE=en:Dentist\\, check-up\r\n"
     "DESCRIPTION:Bring the card\\nand the form\r\n  folded on\r\nLOCATION:Main St 5\r\n"
     "ORGANIZER;CN=Dr Bo:mailto:bo@example.org\r\nDTSTART;TZID=Europe/Zurich:20240301T090000\r\nEND:VEVENT\r\n"
     "END:VCALENDAR\r\n")
seed("CalendarFuzz", "card.vcf",
     "BEGIN:VCARD\nVERSION:3.0\nN:Example;Ann;;;\nFN:Ann Example\nORG:ACME AG;Sales\nTITLE:Buyer\n"
     "EMAIL;TYPE=work:ann@example.org\nEND:VCARD\n")

# The personal stores' calendars and address books: rules that never end, count from long ago or look for a day that
# never comes, events that end before they start, and birthdays out of range.
def calendar(*events):
    return ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + "".join(
        "BEGIN:VEVENT\r\nUID:%d\r\nSUMMARY:Event %d\r\n%s\r\nEND:VEVENT\r\n" % (i, i, "\r\n".join(lines))
        for i, lines in enumerate(events)) + "END:VCALENDAR\r\n")


seed("PersonalStoresFuzz", "rules.ics", calendar(
    ["DTSTART:20250610T110000Z", "DTEND:20250610T111000Z", "RRULE:FREQ=SECONDLY"],
    ["DTSTART:19700101T000000Z", "DURATION:PT1S", "RRULE:FREQ=MINUTELY;COUNT=2000000000"],
    ["DTSTART;TZID=Europe/Berlin:20250301T190000", "DTEND;TZID=Europe/Berlin:20250301T210000",
     "RRULE:FREQ=WEEKLY;BYDAY=MO,TH;UNTIL=20251231T000000Z", "EXDATE;TZID=Europe/Berlin:20250616T190000",
     "RDATE;TZID=Europe/Berlin:20250620T080000"],
    ["DTSTART;VALUE=DATE:20250615", "DTEND;VALUE=DATE:20250616", "RRULE:FREQ=YEARLY;BYMONTH=6;BYMONTHDAY=15,-16"],
    ["DTSTART:20250612T080000", "DTEND:20250612T090000", "RRULE:FREQ=HOURLY;INTERVAL=5;BYMINUTE=0,30"]))
seed("PersonalStoresFuzz", "unwalkable.ics", calendar(
    ["DTSTART:20250610T110000Z", "RRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30"],
    ["DTSTART:20250610T110000Z", "RRULE:FREQ=MINUTELY;BYHOUR=5;BYMINUTE=0"],
    ["DTSTART:20250610T110000Z", "RRULE:FREQ=DAILY;BYMONTH=4,6;BYMONTHDAY=31"],
    ["DTSTART:20250610T110000Z", "RRULE:FREQ=MONTHLY;BYMONTH=2;BYMONTHDAY=-30"]))
seed("PersonalStoresFuzz", "backwards.ics", calendar(
    ["DTSTART:20250614T150000Z", "DTEND:20250614T140000Z"],
    ["DTSTART:20250614T150000Z", "DURATION:-PT1H", "RRULE:FREQ=DAILY"],
    ["DTSTART;VALUE=DATE:20250615", "DTEND;VALUE=DATE:20250614"]))
seed("PersonalStoresFuzz", "birthdays.vcf", "".join(
    "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Berg;Ann;;;\r\nNICKNAME:Annie\\, A\r\nBDAY:%s\r\nEND:VCARD\r\n" % day
    for day in ["1990-03-05", "19850229T000000", "--0229", "--0230", "--1301", "--12", "---31", "---32", "---5",
                "1990-06", "--04-31"]))

# Stored records, the move journal and links.
entry = {"id": "6F1D6C2E-8A3B-4C5D-9E0F-1A2B3C4D5E6F", "batch": "0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9",
         "date": 731000000.125, "from": "file:///home/ann/Downloads/scan.pdf",
         "to": "file:///home/ann/Documents/Finance/2024-03-01%20Invoice%20ACME.pdf", "undone": False,
         "tag": "Finance", "noted": True, "summary": "Invoice from ACME", "category": "invoice", "amount": "CHF 120",
         "fileID": 1234567, "device": 2049, "size": 52311}
content = cache["entries"]["2049:1234567"]["content"].copy()
content.update({"taken": 731000000.0, "codes": [{"kind": "swissQR", "amount": 120.5, "date": 731000000.0}],
                "sounds": {"speech": 0.5, "music": 0.25, "quiet": 0.25, "others": ["dog"]}})
settings = {"renameFiles": True, "folderNames": {"invoice": "Bills"}, "unsortedFolders": ["Desktop"],
            "rules": [{"id": entry["batch"], "text": "PDFs from ACME to Bills", "isOn": True, "kinds": ["invoice"],
                       "words": ["ACME"], "extensions": ["pdf"], "places": [], "action": "move", "folder": "Bills"}],
            "separator": "space", "automatic": False}
seed("RecordsFuzz", "history-entry.json", json.dumps(entry))
seed("RecordsFuzz", "history.json", json.dumps([entry, dict(entry, undone=True, id=entry["batch"])]))
seed("RecordsFuzz", "file-content.json", json.dumps(content))
seed("RecordsFuzz", "settings.json", json.dumps(settings))
seed("RecordsFuzz", "moment.json", json.dumps({"labels": ["beach"], "faces": 2, "text": "", "longitude": 3.5,
                                               "taken": 731000000.0}))
row = dict(entry, date=datetime.datetime(2024, 3, 1, 8, 0, 0))
seed("RecordsFuzz", "history-row.plist", plistlib.dumps(row, fmt=plistlib.FMT_BINARY))
seed("MoveJournalFuzz", "moves-journal.jsonl",
     json.dumps({"made": entry}, separators=(",", ":")) + "\n" +
     json.dumps({"undone": entry["id"]}, separators=(",", ":")) + "\n" + '{"made":{"id":"torn')
seed("QuilloryLinkFuzz", "rename.txt", "quillory://rename?path=%2Fhome%2Fann%2Fscan%20one.pdf&path=/tmp/a+b%26c.txt")
seed("QuilloryLinkFuzz", "why.txt", "quillory://why?other=1&path=relative&path=/home/ann/%E6%9D%B1.jpg")

# Names and amounts the exports write: one name a line, as raw bytes.
seed("ExportNamesFuzz", "names.txt",
     "Bill.pdf\nbill.pdf\nBILL 2.pdf\nCafe\u0301.pdf\nCaf\u00e9.pdf\n..\n.\n\na\\b:c*d?e\"f<g>h|i.pdf\n"
     "invoice\u202efdp.exe\n\u0001\u007f\u0085.txt\n\U0001F9FE receipt.pdf\n")
seed("ExportNamesFuzz", "not-utf8.txt", b"caf\xe9.txt\n\xff\xfe\n\xed\xa0\x80 surrogate\n\xc0\xaf overlong\n")
seed("ExportNamesFuzz", "fields.txt",
     "=SUM(A1)\n  =1+2\n\u00a0-2+3\n\uff1dcmd|' /C calc'!A0\n@cmd\n\t=x\n-5.00\n-5.00.1\na;b\nsay \"hi\"\n")
seed("ExportNamesFuzz", "amounts.txt",
     "-5.00 \u20ac\n(5.00)\n(\u20ac1,299.50)\n\u20ac \u22125\n1'234.50 CHF\nCHF 1\u2019234.50\n1\u2009234,50 \u20ac\n"
     "12a5 \u20ac\n5+3 \u20ac\n2024-05-17\n--5\n-0.00\n\u00bd USD\n\u0661\u0662\u0663 \u0631.\u0633\n")
