// A menu text as it reads: "&File" is "File", "&&" a plain "&".
.pragma library

function withoutMark(text) {
    return text.replace(/&(.)/g, "$1")
}
