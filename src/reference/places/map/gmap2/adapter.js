// The classic map interface the locality map page calls (GMap2, GLatLng, GMarker,
// GIcon, GSize, GPoint, GEvent, GClientGeocoder, GLog and the two map controls), on
// top of Leaflet. The program writes it beside the page as gmap2/api.js, after its
// settings (window.SAXORA_MAP) and Leaflet itself, and leaflet.css and images/
// beside it.
(function () {
  'use strict';

  var settings = window.SAXORA_MAP || {};
  var here = document.currentScript ? document.currentScript.src.replace(/[?#].*$/, '').replace(/[^/]*$/, '') : '';

  // the page has no link element of its own for Leaflet's stylesheet
  var css = document.createElement('link');
  css.rel = 'stylesheet';
  css.href = here + 'leaflet.css';
  document.head.appendChild(css);
  L.Icon.Default.imagePath = here + 'images/';

  // Above this many markers a map draws light circles on one canvas: thousands of
  // icon elements make panning sluggish.
  var MANY_MARKERS = 1000;
  var G_GEO_SUCCESS = 200;
  var G_GEO_SERVER_ERROR = 500;
  var G_GEO_UNKNOWN_ADDRESS = 602;

  window.G_NORMAL_MAP = 'normal';
  window.G_SATELLITE_MAP = 'satellite';
  window.G_HYBRID_MAP = 'hybrid';
  window.G_PHYSICAL_MAP = 'physical';
  window.G_DEFAULT_ICON = {};
  window.GBrowserIsCompatible = function () { return true; };

  // ---- value holders ------------------------------------------------------------
  // new GLatLng(lat, lng) is a Leaflet LatLng (a constructor may return an object)
  function GLatLng(lat, lng) { return L.latLng(lat, lng); }
  function GSize(width, height) { this.width = width; this.height = height; }
  function GPoint(x, y) { this.x = x; this.y = y; }
  function GIcon(copy) {
    if (!copy) return;
    for (var k in copy) if (Object.prototype.hasOwnProperty.call(copy, k)) this[k] = copy[k];
  }

  // ---- the map ------------------------------------------------------------------
  function tileLayers() {
    var layers = {};
    if (settings.tileUrl) layers.Map = L.tileLayer(settings.tileUrl, { attribution: settings.tileAttribution || '', maxZoom: 19 });
    if (settings.terrainUrl) layers.Terrain = L.tileLayer(settings.terrainUrl, { attribution: settings.terrainAttribution || '', maxZoom: 17 });
    return layers;
  }

  var lastMap = null;  // where GLog writes

  function GMap2(container) {
    this.map_ = L.map(container, { zoomControl: false, worldCopyJump: true });
    this.layers_ = tileLayers();
    this.layer_ = null;
    this.pending_ = [];
    this.markers_ = 0;
    this.canvas_ = null;
    lastMap = this;
    log.attach();
  }
  GMap2.prototype.setMapType = function (type) {
    // satellite imagery has no OpenStreetMap-compatible source: the street map stands in
    var name = (type === window.G_PHYSICAL_MAP && this.layers_.Terrain) || !this.layers_.Map ? 'Terrain' : 'Map';
    var layer = this.layers_[name];
    if (this.layer_ && this.layer_ !== layer) this.map_.removeLayer(this.layer_);
    this.layer_ = layer || null;
    if (layer) layer.addTo(this.map_);
  };
  GMap2.prototype.setCenter = function (latlng, zoom) {
    this.map_.setView(latlng, typeof zoom === 'number' ? zoom : (this.map_.getZoom() || 2));
  };
  GMap2.prototype.addControl = function (control) { control.addTo_(this); };
  // Overlays reach the map together when the script that added them is done, so
  // that the whole batch is drawn one way: icons, or circles when there are many.
  GMap2.prototype.addOverlay = function (overlay) {
    var self = this;
    this.pending_.push(overlay);
    if (this.pending_.length === 1) setTimeout(function () { self.flush_(); }, 0);
  };
  GMap2.prototype.flush_ = function () {
    var batch = this.pending_;
    this.pending_ = [];
    var light = this.markers_ + batch.length > MANY_MARKERS;
    for (var i = 0; i < batch.length; ++i) batch[i].addTo_(this, light);
    this.markers_ += batch.length;
  };
  GMap2.prototype.canvas = function () {
    if (!this.canvas_) this.canvas_ = L.canvas();
    return this.canvas_;
  };

  function GSmallMapControl() {}
  GSmallMapControl.prototype.addTo_ = function (m) { L.control.zoom({ position: 'topleft' }).addTo(m.map_); };
  function GMapTypeControl() {}
  GMapTypeControl.prototype.addTo_ = function (m) {
    if (Object.keys(m.layers_).length > 1) L.control.layers(m.layers_, null, { position: 'topright' }).addTo(m.map_);
  };

  // ---- markers ------------------------------------------------------------------
  function GMarker(latlng) {
    this.latlng_ = latlng;
    this.layer_ = null;
    this.map_ = null;
    this.listeners_ = [];
  }
  GMarker.prototype.addTo_ = function (m, light) {
    this.map_ = m;
    this.light_ = light;
    this.layer_ = light
      ? L.circleMarker(this.latlng_, { renderer: m.canvas(), radius: 6, weight: 1, color: '#1d4f86', fillColor: '#3388ff', fillOpacity: 0.85 })
      : L.marker(this.latlng_);
    for (var i = 0; i < this.listeners_.length; ++i) this.layer_.on(this.listeners_[i].event, this.listeners_[i].handler);
    this.layer_.addTo(m.map_);
  };
  GMarker.prototype.getLatLng = function () { return this.latlng_; };
  // One info window on the map at a time, above the marker. A popup bound to the
  // marker would toggle itself on the same click that opens it.
  GMarker.prototype.openInfoWindowHtml = function (html) {
    if (!this.map_) return;
    L.popup({ offset: this.light_ ? [0, 0] : [1, -27] }).setLatLng(this.latlng_).setContent(html).openOn(this.map_.map_);
  };

  var GEvent = {
    addListener: function (source, event, handler) {
      if (source instanceof GMarker) {
        source.listeners_.push({ event: event, handler: handler });
        if (source.layer_) source.layer_.on(event, handler);
      } else if (source instanceof GMap2) {
        source.map_.on(event, handler);
      }
      return { source: source, event: event, handler: handler };
    }
  };

  // ---- what the page writes to the log: listed on the map ---------------------
  var log = {
    lines: [],
    box: null,
    attach: function () {
      if (!lastMap || !this.lines.length) return;
      if (!this.box || this.boxMap !== lastMap) {
        var LogControl = L.Control.extend({
          options: { position: 'bottomleft' },
          onAdd: function () {
            var div = L.DomUtil.create('div', 'saxora-log');
            div.style.cssText = 'background:#fff;padding:4px 8px;max-height:12em;overflow-y:auto;' +
              'font:12px sans-serif;border-radius:4px;box-shadow:0 1px 5px rgba(0,0,0,0.4)';
            L.DomEvent.disableClickPropagation(div);
            L.DomEvent.disableScrollPropagation(div);
            return div;
          }
        });
        this.control = new LogControl().addTo(lastMap.map_);
        this.box = this.control.getContainer();
        this.boxMap = lastMap;
        this.shown = 0;
      }
      for (; this.shown < this.lines.length; ++this.shown) {
        var line = document.createElement('div');
        line.textContent = this.lines[this.shown];
        this.box.appendChild(line);
      }
    }
  };
  var GLog = {
    // plain text, as written: a name holding markup shows it literally
    write: function (message) {
      log.lines.push(String(message));
      log.attach();
    }
  };

  // ---- the geocoder: a Nominatim-compatible search, one request at a time, at
  // most one a second (also across reloads of the page), answers kept per address
  var CACHE_PREFIX = 'saxora.geocode:';
  var LAST_REQUEST = 'saxora.geocode.last';
  var CACHE_DAYS = 30;
  var interval = typeof settings.geocoderInterval === 'number' ? settings.geocoderInterval : 1000;
  var memory = {};
  var queue = [];
  var busy = false;

  function stored(key) {
    try { return window.localStorage.getItem(key); } catch (e) { return null; }
  }
  function store(key, value) {
    try { window.localStorage.setItem(key, value); } catch (e) { /* no storage: memory only */ }
  }
  function cached(address) {
    if (Object.prototype.hasOwnProperty.call(memory, address)) return memory[address];
    var text = stored(CACHE_PREFIX + address);
    if (!text) return null;
    try {
      var entry = JSON.parse(text);
      if (Date.now() - entry.t < CACHE_DAYS * 86400000) return (memory[address] = entry.r);
    } catch (e) { /* a damaged entry is asked again */ }
    return null;
  }
  function remember(address, response) {
    memory[address] = response;
    store(CACHE_PREFIX + address, JSON.stringify({ t: Date.now(), r: response }));
  }
  function failure(address, code) {
    return { name: address, Status: { code: code, request: 'geocode' } };
  }
  function answer(address, places) {
    if (!Array.isArray(places) || !places.length) return failure(address, G_GEO_UNKNOWN_ADDRESS);
    var lat = parseFloat(places[0].lat), lon = parseFloat(places[0].lon);
    if (!isFinite(lat) || !isFinite(lon) || Math.abs(lat) > 90 || Math.abs(lon) > 180) return failure(address, G_GEO_UNKNOWN_ADDRESS);
    return {
      name: address,
      Status: { code: G_GEO_SUCCESS, request: 'geocode' },
      Placemark: [{ address: String(places[0].display_name || address), Point: { coordinates: [lon, lat, 0] } }]
    };
  }
  function searchUrl(address) {
    var base = settings.geocoderUrl || '';
    return base + (base.indexOf('?') < 0 ? '?' : '&') + 'format=json&limit=1&q=' + encodeURIComponent(address);
  }
  function pump() {
    if (busy) return;
    // known addresses are answered at once (after the current script, as a request would be)
    while (queue.length && cached(queue[0].address)) {
      var done = queue.shift();
      setTimeout(done.callback.bind(null, cached(done.address)), 0);
    }
    if (!queue.length) return;
    var job = queue[0];
    var wait = (parseInt(stored(LAST_REQUEST), 10) || 0) + interval - Date.now();
    if (wait > interval) wait = interval;  // a clock set back
    busy = true;
    if (wait > 0) {
      setTimeout(function () { busy = false; pump(); }, wait);
      return;
    }
    queue.shift();
    store(LAST_REQUEST, String(Date.now()));
    fetch(searchUrl(job.address), { headers: { Accept: 'application/json' } })
      .then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.json();
      })
      .then(function (places) {
        var response = answer(job.address, places);
        remember(job.address, response);
        return response;
      })
      .catch(function () { return failure(job.address, G_GEO_SERVER_ERROR); })  // not kept: asked again next time
      .then(function (response) {
        // the next request waits a full interval after this answer, so that the
        // server sees them a second apart however long this one travelled
        store(LAST_REQUEST, String(Date.now()));
        busy = false;
        try { job.callback(response); } finally { pump(); }
      });
  }

  function GClientGeocoder() {}
  GClientGeocoder.prototype.getLocations = function (address, callback) {
    queue.push({ address: String(address), callback: callback });
    pump();
  };

  window.GLatLng = GLatLng;
  window.GSize = GSize;
  window.GPoint = GPoint;
  window.GIcon = GIcon;
  window.GMap2 = GMap2;
  window.GSmallMapControl = GSmallMapControl;
  window.GMapTypeControl = GMapTypeControl;
  window.GMarker = GMarker;
  window.GEvent = GEvent;
  window.GLog = GLog;
  window.GClientGeocoder = GClientGeocoder;
})();
